// The standard 3- and 4-man tables, file by file: the size and content hash
// (search/tablebase/file_hash.h) of the published files. A file of one of these
// names is used only when it is exactly that file.
#pragma once
#include <cstddef>
#include <string_view>

#include "board/types.h"

// Lists the known table files, which the folder scan looks up by file name. A name found here
// makes the scan read the whole file instead of four bytes, then compare its size and, if that
// agrees, its hash. One mismatch is enough for the loader to leave out the folder that holds the
// file. A name not listed is judged by its size pattern and header alone.
struct StandardTableFile {
    // Includes the extension and is compared exactly, case and all, so the two files of a table
    // need an entry each.
    std::string_view name;
    // In bytes. A size must also pass the general check that runs first: at least 80 and 16 more
    // than a multiple of 64, as 58000 = 906 * 64 + 16.
    std::size_t size;
    // The value of fileHash over the whole file, so it has to be computed anew if that function
    // changes.
    u64 hash;
};

// The lookup walks the array from the start and takes the first match, so the order is free but a
// second entry of the same name would never be reached. An entry must not exceed
// MAX_STANDARD_FILE_SIZE (1048576), or the file would be read only in part and refused; the
// largest here is 461840.
inline constexpr StandardTableFile STANDARD_TABLE_FILES[] = {
    {"KBBvK.rtbw", 58000, 0xa8bf2dd091e1427eULL},  {"KBBvK.rtbz", 136272, 0xdcfe48c96854ad5cULL},
    {"KBNvK.rtbw", 7632, 0xe319f1f10f394d0cULL},   {"KBNvK.rtbz", 461840, 0x4ee2e17f326f4361ULL},
    {"KBPvK.rtbw", 81424, 0x47ac86c2570d87a2ULL},  {"KBPvK.rtbz", 75792, 0x3d5e0370a14a4e6cULL},
    {"KBvK.rtbw", 80, 0xe5a75e9451cfcd06ULL},      {"KBvK.rtbz", 80, 0x95f95a85b56b85a3ULL},
    {"KBvKB.rtbw", 1232, 0xe6589ee8eaf8e036ULL},   {"KBvKB.rtbz", 80, 0xb997c3b3be083a57ULL},
    {"KBvKN.rtbw", 2256, 0x661613b8730fab1dULL},   {"KBvKN.rtbz", 80, 0xa22c38dc12d3464dULL},
    {"KBvKP.rtbw", 107472, 0x43acdf40a2a815a6ULL}, {"KBvKP.rtbz", 5968, 0x7332ecb05b716231ULL},
    {"KNNvK.rtbw", 1360, 0xb96c3d7f06d71f87ULL},   {"KNNvK.rtbz", 80, 0x110251099f8bc359ULL},
    {"KNPvK.rtbw", 93200, 0x728c58b02cffd865ULL},  {"KNPvK.rtbz", 111056, 0x3a123a6bc43f3a81ULL},
    {"KNvK.rtbw", 80, 0x26a3e047e56904b0ULL},      {"KNvK.rtbz", 80, 0x71b9510ed7699189ULL},
    {"KNvKN.rtbw", 1168, 0xc19abc07b8c951e7ULL},   {"KNvKN.rtbz", 80, 0x3782d716fdb6219aULL},
    {"KNvKP.rtbw", 148048, 0x2a071b2adc0a7f99ULL}, {"KNvKP.rtbz", 10640, 0xd6096e2d9cf0ffbeULL},
    {"KPPvK.rtbw", 25104, 0xb85770ce1b5478b0ULL},  {"KPPvK.rtbz", 8656, 0x237891e883d96324ULL},
    {"KPvK.rtbw", 7824, 0x33bc1f18bc4b292bULL},    {"KPvK.rtbz", 4176, 0xacc9d27c3b7a5eb4ULL},
    {"KPvKP.rtbw", 245328, 0x95ab3f116debde2bULL}, {"KPvKP.rtbz", 54480, 0x8ad3d5999633abdaULL},
    {"KQBvK.rtbw", 4944, 0x40314daf7d43bdd9ULL},   {"KQBvK.rtbz", 139088, 0x8ef0c2f72d60e72bULL},
    {"KQNvK.rtbw", 3600, 0x2e9558aaa30342b8ULL},   {"KQNvK.rtbz", 156432, 0x53c0b1d56ae119b3ULL},
    {"KQPvK.rtbw", 12496, 0xcab89c5bb0f5d8efULL},  {"KQPvK.rtbz", 32208, 0x2f03e2f5027abf01ULL},
    {"KQQvK.rtbw", 7056, 0x1a7afe0755491c48ULL},   {"KQQvK.rtbz", 25936, 0x60bd1802cbda7be8ULL},
    {"KQRvK.rtbw", 4560, 0xf47d04fb0bc5d852ULL},   {"KQRvK.rtbz", 44112, 0xaac1bb6a33da9154ULL},
    {"KQvK.rtbw", 272, 0x0264abd6baa3c4edULL},     {"KQvK.rtbz", 5392, 0x072a3b8a17d301fdULL},
    {"KQvKB.rtbw", 6672, 0xa51ca70d1b95d0dfULL},   {"KQvKB.rtbz", 195216, 0xec9d09a29087d63fULL},
    {"KQvKN.rtbw", 10064, 0xf5f83d1746509c62ULL},  {"KQvKN.rtbz", 162640, 0xa4e47d070ce48a29ULL},
    {"KQvKP.rtbw", 58064, 0x62f189042976711aULL},  {"KQvKP.rtbz", 205776, 0x24a96a9bbbdc4fbbULL},
    {"KQvKQ.rtbw", 16528, 0xfe137b870f8442a4ULL},  {"KQvKQ.rtbz", 6736, 0x8ab187ae2d8f0ed5ULL},
    {"KQvKR.rtbw", 20496, 0xd0e68f396810063cULL},  {"KQvKR.rtbz", 309008, 0x76920079076703c2ULL},
    {"KRBvK.rtbw", 2832, 0x4096cf7d48463f86ULL},   {"KRBvK.rtbz", 261776, 0xcf3513a77a98eb94ULL},
    {"KRNvK.rtbw", 2320, 0xdd068e19e66f0ddeULL},   {"KRNvK.rtbz", 295632, 0x174fea2af453fcf6ULL},
    {"KRPvK.rtbw", 5136, 0xcda66b8068e332ddULL},   {"KRPvK.rtbz", 12944, 0xc7694a1f8833166aULL},
    {"KRRvK.rtbw", 1936, 0x39eb6b577da59c8aULL},   {"KRRvK.rtbz", 53520, 0xa959fb87b276eaf2ULL},
    {"KRvK.rtbw", 208, 0xb7aa9979cb59ccd6ULL},     {"KRvK.rtbz", 7632, 0x3b53dd5700b7e9f9ULL},
    {"KRvKB.rtbw", 32912, 0xd539b9a71106a86fULL},  {"KRvKB.rtbz", 9936, 0xd45e4dff5216c886ULL},
    {"KRvKN.rtbw", 100048, 0xa5f7361858ecacdeULL}, {"KRvKN.rtbz", 93200, 0x664cb5580b6bc8ecULL},
    {"KRvKP.rtbw", 179408, 0x658d0e04910a588bULL}, {"KRvKP.rtbz", 193424, 0xc04ad01d5345ac33ULL},
    {"KRvKR.rtbw", 12944, 0xfb178cdc460b9db5ULL},  {"KRvKR.rtbz", 3408, 0x7b65b615d789c051ULL},
};
