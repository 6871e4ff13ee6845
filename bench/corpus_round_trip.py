"""Runs every XML file of a folder through the module, by the command-line host,
and reports every way it differs from libxml2's own parse (through lxml, read by
the module's rule: entities substituted, nothing outside the file loaded).

For each document: open it; list its elements and its nodes; print it; save it
(to a copy); open the saved file again, list it and save it once more. The
differences reported:
  open        the module and libxml2 disagree on whether the document opens
  list        the element paths or the node count differ from libxml2's
  elemlist    XMLelemlist has another row count than there are elements
  dump        the printed text does not parse, or holds another document
  save        the save was refused (with its history line), or the saved file
              does not parse, or holds another document
  reopen      the saved file lists other paths than the original
  resave      saving the reopened file writes other bytes than the first save

"Another document" compares canonical XML (C14N with comments) of both,
without the white-space-only text that indented writing adds or drops.

    python3 bench/corpus_round_trip.py FOLDER [--xophost PATH] [--quiet]

The exit status is 0 when nothing differs, 1 otherwise.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

from lxml import etree

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class RefuseEverything(etree.Resolver):
    """The module reads nothing outside the document: any load fails the parse."""

    def resolve(self, url, public_id, context):
        raise etree.XMLSyntaxError("outside resource refused: %s" % url, 0, 0, 0)


def make_parser(recover=False):
    parser = etree.XMLParser(resolve_entities=True, no_network=True, load_dtd=False,
                             huge_tree=False, remove_blank_text=False, strip_cdata=False,
                             recover=recover)
    parser.resolvers.add(RefuseEverything())
    return parser


def libxml2_parse(source, parser=None):
    """libxml2's own parse of a file (by path) or of bytes, by the module's
    rule; the tree, or None and the reason."""
    if not isinstance(source, bytes):
        with open(source, "rb") as file:
            return libxml2_parse_bytes(file.read(), source, parser)
    return libxml2_parse_bytes(source, None, parser)


def libxml2_parse_bytes(data, base, parser):
    parser = parser or make_parser()
    try:
        root = etree.fromstring(data, parser, base_url=base)
        return root.getroottree(), None
    except (etree.XMLSyntaxError, ValueError) as error:
        reason = str(error).splitlines()[0] if str(error) else "not parseable"
    # lxml refuses a document for any error, where libxml2 lets those pass
    # that leave it well-formed (namespace and validity errors): recovering
    # then gives libxml2's own tree.
    if parser.error_log and all(entry.level_name != "FATAL" for entry in parser.error_log):
        root = etree.fromstring(data, make_parser(recover=True), base_url=base)
        if root is not None:
            return root.getroottree(), None
    return None, reason


def undeclared_entity(path):
    """Whether libxml2 lets an entity without a declaration pass (the module refuses)."""
    parser = make_parser()
    tree, _ = libxml2_parse(path, parser)
    return tree is not None and any(entry.type_name == "WAR_UNDECLARED_ENTITY"
                                    for entry in parser.error_log)


def canonical(tree):
    copy, _ = libxml2_parse(etree.tostring(tree))
    if copy is None:
        return b""
    for element in copy.getroot().iter():
        if element.text is not None and not element.text.strip() and len(element):
            element.text = None
        if element.tail is not None and not element.tail.strip():
            element.tail = None
    try:
        return etree.tostring(copy, method="c14n", with_comments=True)
    except etree.C14NError:  # relative namespace URIs, for one
        return etree.tostring(copy, encoding="UTF-8")


def element_paths(tree):
    return [tree.getpath(element) for element in tree.iter() if isinstance(element.tag, str)]


def igor_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def run_script(xophost, folder, commands):
    """Runs the command lines and returns the transcript's call records."""
    script = os.path.join(folder, "script.txt")
    transcript = os.path.join(folder, "transcript.jsonl")
    with open(script, "w", encoding="utf-8") as out:
        out.write("\n".join(commands) + "\n")
    if os.path.exists(transcript):
        os.remove(transcript)
    subprocess.run([xophost, "--transcript", transcript, script], cwd=folder,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    calls = []
    if os.path.exists(transcript):
        with open(transcript, encoding="utf-8", errors="surrogateescape") as lines:
            calls = [json.loads(line) for line in lines]
    return [call for call in calls if "call" in call]


def wave(call, name):
    for made in call.get("waves", []):
        if made["name"] == name:
            return made
    return None


def first_column(made):
    if made is None:
        return []
    rows = made["dims"][0] if made["dims"] else 0
    return made["cells"][:rows]


def history_text(call):
    return "".join(call.get("history", [])).replace("\r", "\n")


def session(xophost, folder, path):
    """Opens, lists, prints and saves one file; the calls by name."""
    name = igor_string(path)
    calls = run_script(xophost, folder, [
        "Variable f = XMLopenFile(%s)" % name,
        'XMLlistXPath(f, "//*", "")',
        'XMLlistXPath(f, "//node() | //@*", "")',
        "XMLelemlist(f)",
        "XMLdocDump(f)",
        "XMLSAVEFILE(f)",
    ])
    found = {}
    for call in calls:
        key = call["call"]
        if key == "XMLlistXPath":
            key += " all" if "node()" in call["args"][1] else " elements"
        found[key] = call
    return found


def compare(path, xophost, scratch):
    differences = []
    reference, why = libxml2_parse(path)
    copy = os.path.join(scratch, "copy.xml")
    shutil.copyfile(path, copy)
    first = session(xophost, scratch, copy)
    opened = first.get("XMLopenFile", {}).get("result", -1)
    opens = isinstance(opened, (int, float)) and opened >= 0
    if reference is None or not opens:
        if reference is not None:
            reason = "an entity only an outside declaration supplies" if undeclared_entity(path) else \
                history_text(first.get("XMLopenFile", {})).strip()
            differences.append(("open", "refused, libxml2 opens it (%s)" % reason))
        elif opens:
            differences.append(("open", "opens, libxml2 refuses it (%s)" % why))
        return differences

    paths = element_paths(reference)
    listed = first_column(wave(first.get("XMLlistXPath elements", {}), "M_listXPath"))
    if listed != paths:
        differences.append(("list", "element paths differ: %d listed, %d in libxml2's tree" %
                            (len(listed), len(paths))))
    nodes = reference.xpath("//node() | //@*")
    all_rows = first_column(wave(first.get("XMLlistXPath all", {}), "M_listXPath"))
    if len(all_rows) != len(nodes):
        differences.append(("list", "%d nodes listed, %d in libxml2's tree" % (len(all_rows), len(nodes))))
    elements = first_column(wave(first.get("XMLelemlist", {}), "W_ElementList"))
    if len(elements) != len(paths):
        differences.append(("elemlist", "%d rows, %d elements" % (len(elements), len(paths))))

    expected = canonical(reference)
    printed, why = libxml2_parse(history_text(first.get("XMLdocDump", {})).encode("utf-8", "surrogateescape"))
    if printed is None:
        differences.append(("dump", "the printed text does not parse (%s)" % why))
    elif canonical(printed) != expected:
        differences.append(("dump", "the printed text holds another document"))

    save = first.get("XMLSAVEFILE", {})
    if save.get("code", -1) != 0:
        differences.append(("save", "refused with code %s: %s" % (save.get("code"), history_text(save).strip())))
        return differences
    saved, why = libxml2_parse(copy)
    if saved is None:
        differences.append(("save", "the saved file does not parse (%s)" % why))
        return differences
    if canonical(saved) != expected:
        differences.append(("save", "the saved file holds another document"))

    again = os.path.join(scratch, "again.xml")
    shutil.copyfile(copy, again)
    second = session(xophost, scratch, again)
    relisted = first_column(wave(second.get("XMLlistXPath elements", {}), "M_listXPath"))
    if relisted != paths:
        differences.append(("reopen", "the saved file lists other element paths"))
    if second.get("XMLSAVEFILE", {}).get("code", -1) != 0:
        differences.append(("resave", "saving the reopened file was refused"))
    else:
        with open(copy, "rb") as a, open(again, "rb") as b:
            if a.read() != b.read():
                differences.append(("resave", "the second save wrote other bytes than the first"))
    return differences


def documents(folder):
    for directory, _, names in sorted(os.walk(folder)):
        for name in sorted(names):
            path = os.path.join(directory, name)
            with open(path, "rb") as file:
                start = file.read(4)
            # Any file that begins like XML: a "<", or a byte-order mark.
            if start[:1] == b"<" or start[:2] in (b"\xff\xfe", b"\xfe\xff") or start[:3] == b"\xef\xbb\xbf":
                yield path


def main():
    arguments = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments.add_argument("folder")
    arguments.add_argument("--xophost", default=os.path.join(ROOT, "build", "xophost"))
    arguments.add_argument("--quiet", action="store_true", help="print the summary only")
    options = arguments.parse_args()

    counts = {"documents": 0, "opened": 0, "exact": 0}
    kinds = {}
    with tempfile.TemporaryDirectory(prefix="vardex-corpus-") as scratch:
        for path in documents(options.folder):
            counts["documents"] += 1
            differences = compare(path, options.xophost, scratch)
            if not any(kind == "open" for kind, _ in differences) and libxml2_parse(path)[0] is not None:
                counts["opened"] += 1
                if not differences:
                    counts["exact"] += 1
            for kind, text in differences:
                kinds[kind] = kinds.get(kind, 0) + 1
                if not options.quiet:
                    print("%s: %s: %s" % (os.path.relpath(path, options.folder), kind, text))
    print("%d documents; %d opened by both; %d of those exact through every step" %
          (counts["documents"], counts["opened"], counts["exact"]))
    for kind in sorted(kinds):
        print("  %-9s %d" % (kind, kinds[kind]))
    return 1 if kinds else 0


if __name__ == "__main__":
    sys.exit(main())
