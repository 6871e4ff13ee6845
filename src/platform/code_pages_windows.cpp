// The code pages of Windows, for the encodings libxml2 for Windows (built
// without iconv) cannot convert itself: text goes through UTF-16 with
// MultiByteToWideChar and WideCharToMultiByte.
//
// The system calls are made strict. MultiByteToWideChar gets
// MB_ERR_INVALID_CHARS, so an undefined byte sequence fails the call rather
// than becoming U+FFFD; WideCharToMultiByte gets WC_NO_BEST_FIT_CHARS and
// reports through lpUsedDefaultChar a character it would replace, rather
// than writing "e" for "é" or "?". The code pages that refuse those flags
// (the stateful ISO-2022 and HZ ones 50220 to 50229 and 52936, ISCII 57002
// to 57011, UTF-7 65000, Symbol 42) are not in the table: documents in them
// stay unsupported on Windows.
//
// The calls convert whole runs of characters, so the boundaries of the
// characters are found here: a character cut off by the end of the input is
// left for the next call, as libxml2 converts in chunks, and when a run fails
// the character that fails it is found by converting ever shorter runs.
//
// Checked under Wine 8 (which has full tables for every code page of the
// table but lacks 1047, 20936, 51949 and 54936, which are left out).
#include <windows.h>

#include <cstring>

#include "platform/code_pages.h"

namespace vardex {

namespace platform {

struct CodePage {
  const char* name;
  UINT number;
  // The EUC form of a double-byte code page: every character is one byte
  // below 0x80 or two bytes of 0xA1 to 0xFE. GB2312 and EUC-KR are that form
  // of what code pages 936 (GBK) and 949 (UHC) extend, and documents in them
  // must not read or be written with the extensions, which Linux's iconv
  // refuses.
  bool eucForm;
};

namespace {

// IANA names first, then common aliases. ISO-8859-1 to -16, windows-1252,
// US-ASCII, UTF-8 and UTF-16 are libxml2's own; Shift_JIS and EUC-JP under
// libxml2's further aliases (sjis, x-euc-jp, ...) reach here by their
// libxml2 names.
const CodePage kCodePages[] = {
    {"windows-1250", 1250, false}, {"cp1250", 1250, false},
    {"x-cp1250", 1250, false},     {"windows-1251", 1251, false},
    {"cp1251", 1251, false},       {"x-cp1251", 1251, false},
    {"windows-1253", 1253, false}, {"cp1253", 1253, false},
    {"windows-1254", 1254, false}, {"cp1254", 1254, false},
    {"windows-1255", 1255, false}, {"cp1255", 1255, false},
    {"windows-1256", 1256, false}, {"cp1256", 1256, false},
    {"windows-1257", 1257, false}, {"cp1257", 1257, false},
    {"windows-1258", 1258, false}, {"cp1258", 1258, false},
    {"windows-874", 874, false},   {"cp874", 874, false},
    {"IBM437", 437, false},        {"cp437", 437, false},
    {"437", 437, false},           {"csPC8CodePage437", 437, false},
    {"IBM850", 850, false},        {"cp850", 850, false},
    {"850", 850, false},           {"csPC850Multilingual", 850, false},
    {"IBM852", 852, false},        {"cp852", 852, false},
    {"852", 852, false},           {"csPCp852", 852, false},
    {"IBM866", 866, false},        {"cp866", 866, false},
    {"866", 866, false},           {"csIBM866", 866, false},
    {"IBM037", 37, false},  // EBCDIC, which libxml2 detects as IBM037
    {"cp037", 37, false},          {"ebcdic-cp-us", 37, false},
    {"ebcdic-cp-ca", 37, false},   {"csIBM037", 37, false},
    {"IBM500", 500, false},        {"cp500", 500, false},
    {"ebcdic-cp-be", 500, false},  {"ebcdic-cp-ch", 500, false},
    {"csIBM500", 500, false},      {"KOI8-R", 20866, false},
    {"csKOI8R", 20866, false},     {"KOI8-U", 21866, false},
    {"macintosh", 10000, false},   {"mac", 10000, false},
    {"csMacintosh", 10000, false}, {"x-mac-roman", 10000, false},
    {"GB2312", 936, true},         {"csGB2312", 936, true},
    {"EUC-CN", 936, true},         {"GBK", 936, false},
    {"CP936", 936, false},         {"MS936", 936, false},
    {"windows-936", 936, false},   {"Big5", 950, false},
    {"csBig5", 950, false},        {"CP950", 950, false},
    {"EUC-KR", 949, true},         {"csEUCKR", 949, true},
    {"UHC", 949, false},           {"CP949", 949, false},
    {"Shift_JIS", 932, false},     {"MS_Kanji", 932, false},
    {"csShiftJIS", 932, false},    {"Windows-31J", 932, false},
    {"csWindows31J", 932, false},  {"CP932", 932, false},
    {"EUC-JP", 20932, false},      {"csEUCPkdFmtJapanese", 20932, false},
};

bool same_name(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
    const char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (x != y) return false;
    if (x == '\0') return true;
  }
}

// The longest run converted in one call, in characters.
constexpr size_t kLongestRun = 1024;

struct Run {
  Converted outcome;
  size_t written;
};

// Converts the whole characters of `in` (`length` gives the length of the
// one its argument begins, 0 for one cut off) with `convertRun`, in runs
// that grow while they succeed. A run that fails is tried again in shorter
// ones, so the conversion stops exactly at the character that fails, and a
// call costs about what it converts, however many characters fail.
template <typename Length, typename ConvertRun>
Conversion convert_in_runs(const unsigned char* in, size_t inSize, unsigned char* out,
                           size_t outSize, Length length, ConvertRun convertRun) {
  Conversion done;
  size_t runLength = 1;
  while (done.read < inSize) {
    size_t end = done.read;
    size_t count = 0;
    while (count < runLength && end < inSize) {
      const size_t bytes = length(in + end, inSize - end);
      if (bytes == 0) break;  // cut off by the end of the input
      end += bytes;
      ++count;
    }
    if (count == 0) break;
    // (Given no room, the system calls would answer the room they need.)
    if (done.written == outSize) {
      done.outcome = Converted::no_room;
      break;
    }
    const Run run =
        convertRun(in + done.read, end - done.read, out + done.written, outSize - done.written);
    if (run.outcome == Converted::whole) {
      done.read = end;
      done.written += run.written;
      if (runLength < kLongestRun) runLength *= 2;
    } else if (count > 1) {
      runLength = run.outcome == Converted::no_room ? count / 2 : 1;
    } else {
      done.outcome = run.outcome;
      break;
    }
  }
  return done;
}

// The bytes that begin a two-byte character in the code page.
struct LeadBytes {
  explicit LeadBytes(UINT page) {
    CPINFO info;
    if (!GetCPInfo(page, &info)) return;
    for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
      for (int b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b) lead[b] = true;
  }
  bool lead[256] = {};
};

bool euc_form(const unsigned char* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] < 0x80) continue;
    if (bytes[i] < 0xA1 || i + 1 == size || bytes[i + 1] < 0xA1) return false;
    ++i;
  }
  return true;
}

// Windows maps a byte that a single-byte code page leaves undefined (0x81
// in windows-1250, say) to the C1 control of the same number, where iconv
// refuses it; so does 0x8F in EUC-JP, which Windows cannot read as the start
// of a JIS X 0212 character. Such a byte is taken for what it is: undefined.
// (No code page of the table has a real character of that kind: in EBCDIC
// the C1 controls sit at other bytes.)
bool undefined_byte_in(const LeadBytes& leads, const unsigned char* in, size_t size,
                       const wchar_t* wide) {
  for (size_t i = 0; i < size; ++wide) {
    if (leads.lead[in[i]]) {
      i += 2;
      continue;
    }
    if (in[i] >= 0x80 && in[i] <= 0x9F && *wide == in[i]) return true;
    ++i;
  }
  return false;
}

// The length of the UTF-8 character `bytes` begins, 0 where it is cut off.
// (A byte that begins none is left for MultiByteToWideChar to refuse.)
size_t utf8_length(const unsigned char* bytes, size_t size) {
  size_t length = 2;
  if (bytes[0] < 0x80) length = 1;
  if (bytes[0] >= 0xE0) length = 3;
  if (bytes[0] >= 0xF0) length = 4;
  return length <= size ? length : 0;
}

}  // namespace

const CodePage* code_page_named(const char* name) {
  if (name == nullptr) return nullptr;
  for (const CodePage& page : kCodePages)
    if (same_name(page.name, name)) return IsValidCodePage(page.number) ? &page : nullptr;
  return nullptr;
}

Conversion to_utf8(const CodePage& page, const unsigned char* in, size_t inSize, unsigned char* out,
                   size_t outSize) {
  const LeadBytes leads(page.number);
  const auto length = [&leads](const unsigned char* bytes, size_t size) -> size_t {
    if (!leads.lead[bytes[0]]) return 1;
    return size >= 2 ? 2 : 0;
  };
  return convert_in_runs(
      in, inSize, out, outSize, length,
      [&](const unsigned char* run, size_t size, unsigned char* to, size_t room) -> Run {
        // Every character of these code pages is one UTF-16 unit.
        wchar_t wide[kLongestRun];
        const int units = MultiByteToWideChar(
            page.number, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(run),
            static_cast<int>(size), wide, static_cast<int>(kLongestRun));
        if (units <= 0 || undefined_byte_in(leads, run, size, wide) ||
            (page.eucForm && !euc_form(run, size)))
          return {Converted::bad_input, 0};
        const int written =
            WideCharToMultiByte(CP_UTF8, 0, wide, units, reinterpret_cast<char*>(to),
                                static_cast<int>(room), nullptr, nullptr);
        if (written <= 0) return {Converted::no_room, 0};
        return {Converted::whole, static_cast<size_t>(written)};
      });
}

Conversion from_utf8(const CodePage& page, const unsigned char* in, size_t inSize,
                     unsigned char* out, size_t outSize) {
  return convert_in_runs(
      in, inSize, out, outSize, &utf8_length,
      [&](const unsigned char* run, size_t size, unsigned char* to, size_t room) -> Run {
        // A character beyond the BMP takes two UTF-16 units.
        wchar_t wide[2 * kLongestRun];
        const int units =
            MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(run),
                                static_cast<int>(size), wide, static_cast<int>(2 * kLongestRun));
        if (units <= 0) return {Converted::bad_input, 0};
        BOOL replaced = FALSE;
        const int written = WideCharToMultiByte(page.number, WC_NO_BEST_FIT_CHARS, wide, units,
                                                reinterpret_cast<char*>(to), static_cast<int>(room),
                                                nullptr, &replaced);
        if (written <= 0) {
          const bool full = GetLastError() == ERROR_INSUFFICIENT_BUFFER;
          return {full ? Converted::no_room : Converted::bad_input, 0};
        }
        if (replaced || (page.eucForm && !euc_form(to, static_cast<size_t>(written))))
          return {Converted::bad_input, 0};
        return {Converted::whole, static_cast<size_t>(written)};
      });
}

}  // namespace platform

}  // namespace vardex
