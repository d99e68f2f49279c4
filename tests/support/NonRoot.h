#pragma once

#include <optional>

// Permissions are not checked for root, so a test about a file or folder
// that cannot be written would prove nothing when run as root.  Such a test
// starts with
//
//     if (const auto code = NonRoot::rerunIfRoot()) { QCOMPARE(*code, 0); return; }
//
// As root, the current test function (with its data row) runs again in a
// child process that is not root: in a user namespace of its own, where root
// of the outer system has no rights over files, or else as user "nobody".
// The child's exit code is returned; when not root, nothing happens.
namespace NonRoot {
std::optional<int> rerunIfRoot();
}
