#include "search/tablebase/table_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "search/tablebase/file_hash.h"
#include "search/tablebase/standard_tables.h"

namespace {

constexpr int MAX_TABLE_MEN = 7;
// A WDL file begins with 71 E8 23 5D, a DTZ file with D7 66 0C A5.
constexpr unsigned char WDL_MAGIC[4] = {0x71, 0xE8, 0x23, 0x5D};
constexpr unsigned char DTZ_MAGIC[4] = {0xD7, 0x66, 0x0C, 0xA5};
constexpr std::size_t TABLE_SIZE_STEP = 64;
constexpr std::size_t TABLE_SIZE_REST = 16;
// More than the largest standard file: one that is larger is not that file.
constexpr std::size_t MAX_STANDARD_FILE_SIZE = 1 << 20;

// Rank of a man's letter in a side's order: K first, then Q R B N P.
int letterRank(char c) {
    switch (c) {
        case 'K':
            return 0;
        case 'Q':
            return 1;
        case 'R':
            return 2;
        case 'B':
            return 3;
        case 'N':
            return 4;
        case 'P':
            return 5;
        default:
            return -1;
    }
}

// A side: "K" and then men in order.
bool isSide(std::string_view side) {
    if (side.empty() || side[0] != 'K') return false;
    int last = 1;
    for (std::size_t i = 1; i < side.size(); ++i) {
        const int rank = letterRank(side[i]);
        if (rank < last) return false;
        last = rank;
    }
    return true;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

const StandardTableFile* standardFile(std::string_view name) {
    for (const StandardTableFile& file : STANDARD_TABLE_FILES)
        if (file.name == name) return &file;
    return nullptr;
}

// Reads the first bytes of a file (all of them when room allows) and its size;
// false when it can't be read.
bool readFile(const std::filesystem::path& path, std::vector<unsigned char>& data, std::size_t room,
              std::size_t& size) {
    std::error_code error;
    size = static_cast<std::size_t>(std::filesystem::file_size(path, error));
    if (error) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    data.resize(std::min(size, room));
    const std::size_t got = std::fread(data.data(), 1, data.size(), f);
    std::fclose(f);
    return got == data.size();
}

}  // namespace

bool isTableFileName(std::string_view name) {
    if (!endsWith(name, ".rtbw") && !endsWith(name, ".rtbz")) return false;
    const std::string_view table = tableOfFile(name);
    const std::size_t v = table.find('v');
    if (v == std::string_view::npos) return false;
    return isSide(table.substr(0, v)) && isSide(table.substr(v + 1)) && tableMen(table) <= MAX_TABLE_MEN;
}

std::string_view tableOfFile(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

int tableMen(std::string_view table) { return static_cast<int>(table.size()) - 1; }

const char* tableFileFault(std::string_view name, const unsigned char* data, std::size_t length,
                           std::size_t size) {
    if (size < TABLE_SIZE_STEP + TABLE_SIZE_REST || size % TABLE_SIZE_STEP != TABLE_SIZE_REST || length < 4)
        return "is truncated or no table (wrong size)";
    const unsigned char* magic = endsWith(name, ".rtbw") ? WDL_MAGIC : DTZ_MAGIC;
    if (!std::equal(magic, magic + 4, data)) return "is no table of its kind (wrong header)";
    const StandardTableFile* standard = standardFile(name);
    if (standard != nullptr &&
        (standard->size != size || length != size || standard->hash != fileHash(data, size)))
        return "is not the table its name says (wrong content)";
    return nullptr;
}

FolderScan scanFolder(const std::string& folder) {
    FolderScan scan;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return scan;
    scan.readable = true;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) {
            scan.readable = false;
            return scan;
        }
        const std::string name = it->path().filename().string();
        if (isTableFileName(name)) scan.files.push_back(name);
    }
    std::sort(scan.files.begin(), scan.files.end());
    std::vector<unsigned char> data;
    for (const std::string& name : scan.files) {
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        // A standard file is read whole for its hash, any other only for its header.
        const std::size_t room = standardFile(name) != nullptr ? MAX_STANDARD_FILE_SIZE : 4;
        std::size_t size = 0;
        const char* fault = !readFile(path, data, room, size)
                                ? "can't be read"
                                : tableFileFault(name, data.data(), data.size(), size);
        if (fault != nullptr) {
            scan.badFile = name;
            scan.fault = fault;
            return scan;
        }
    }
    return scan;
}
