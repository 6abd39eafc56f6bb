/*
 * Builds a data file's path from the running program's location, without checking that the file
 * exists.
 */
#include "frontend/install_dir.h"

#include <unistd.h>

#include <climits>

std::string installedDataFile(const char* name) {
    char program[PATH_MAX];
    // readlink adds no terminator, so the returned length bounds the string.
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) return {};
    std::string path(program, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    path.resize(slash + 1);
    path += INSTALLED_DATA_DIR;
    path += '/';
    path += name;
    return path;
}
