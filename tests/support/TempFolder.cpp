// mkdtemp under the temporary folder the environment names.
#include "tests/support/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace zentavo::test {

TempFolder::TempFolder(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        (base && *base ? std::string(base) : std::string("/tmp")) + "/" + prefix + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("mkdtemp " + pattern + ": " + std::strerror(errno));
    path_ = name.data();
}

TempFolder::~TempFolder() {
    std::error_code ignored;  // what cannot be removed stays; a destructor cannot fail the test
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace zentavo::test
