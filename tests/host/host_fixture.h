// What the host's own suites share: a fresh host for each test and a Handle
// that the test owns.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "xophost/host.h"

namespace host_test {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { xophost::reset(); }
  void TearDown() override { xophost::reset(); }
};

class OwnedHandle {
 public:
  explicit OwnedHandle(Handle handle) : handle_(handle) {}
  explicit OwnedHandle(const std::string& bytes) : handle_(xophost::new_handle_with(bytes)) {}
  ~OwnedHandle() { WMDisposeHandle(handle_); }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;

  Handle get() const { return handle_; }
  std::string bytes() const { return xophost::handle_bytes(handle_); }

 private:
  Handle handle_;
};

}  // namespace host_test
