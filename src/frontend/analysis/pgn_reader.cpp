#include "frontend/analysis/pgn_reader.h"

#include <cstring>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/variant.h"
#include "moves/san.h"

namespace {

constexpr int END = -1;

int peek(PgnReader& r) {
    if (r.at == r.length) {
        if (r.ended) return END;
        r.length = static_cast<int>(std::fread(r.buffer, 1, sizeof r.buffer, r.file));
        r.at = 0;
        if (r.length <= 0) {
            r.length = 0;
            r.ended = true;
            return END;
        }
    }
    return r.buffer[r.at];
}

// Takes the next byte, keeping the line count.
int take(PgnReader& r) {
    const int c = peek(r);
    if (c == END) return END;
    ++r.at;
    if (r.atLineStart) r.lineFirst = c;
    r.atLineStart = c == '\n';
    if (c == '\n') ++r.line;
    return c;
}

bool isSpaceByte(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isSymbolByte(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) ||
           std::strchr("_+#=:/-!?.~", c) != nullptr;
}

void skipLine(PgnReader& r) {
    for (int c = take(r); c != END && c != '\n'; c = take(r)) {
    }
}

// A line that begins a game: a tag at the start of a line.
bool atTagLine(PgnReader& r) { return r.atLineStart && peek(r) == '['; }

// The byte sequence at the reading point equals text (within the buffer: the
// test looks ahead without taking anything, so a sequence cut by the buffer's
// end is not seen, which only makes the test more cautious).
bool lookingAt(const PgnReader& r, const char* text) {
    const int n = static_cast<int>(std::strlen(text));
    return r.length - r.at >= n && std::memcmp(r.buffer + r.at, text, static_cast<std::size_t>(n)) == 0;
}

// Between games: blank lines, byte-order marks, "%" escape lines.
void skipBetweenGames(PgnReader& r) {
    for (;;) {
        const int c = peek(r);
        if (c == END) return;
        if (isSpaceByte(c)) {
            take(r);
        } else if (c == 0xEF && lookingAt(r, "\xEF\xBB\xBF")) {
            take(r), take(r), take(r);
        } else if (c == '%' && r.atLineStart) {
            skipLine(r);
        } else {
            return;
        }
    }
}

struct GameReading {
    PgnReader& r;
    PgnGame& g;
    int fenLine;
    int variantLine;
    int depth;  // variations open
    int depthLine;
    bool resultSeen;
    std::size_t commentBytes;  // kept so far of the game's comments
    bool spaceDue;             // a space before the next byte kept
};

// A comment of the main line begins: its text follows what stands there, a
// space between.
void beginComment(GameReading& gr) { gr.spaceDue = !gr.g.comments.back().empty(); }

// A byte of a comment, kept when the comment belongs to the main line and the
// game's comments are within their limit: white space, control bytes and a
// closing brace (of a comment to the line's end) as one space between words.
void keepCommentByte(GameReading& gr, int c) {
    if (gr.depth > 0) return;
    std::string& text = gr.g.comments.back();
    if (c <= ' ' || c == 0x7F || c == '}') {
        gr.spaceDue = !text.empty();
        return;
    }
    if (gr.commentBytes + (gr.spaceDue ? 2 : 1) > PGN_MAX_COMMENT_TEXT) return;
    if (gr.spaceDue) {
        text += ' ';
        ++gr.commentBytes;
        gr.spaceDue = false;
    }
    text += static_cast<char>(c);
    ++gr.commentBytes;
}

void fail(GameReading& gr, int line, const std::string& message) {
    if (gr.g.failed) return;
    gr.g.failed = true;
    gr.g.errorLine = line;
    gr.g.error = message;
}

// After a fault: the game's remaining lines are passed over up to the next
// block of tags, a line that starts with "[" after a line that does not (so
// that the rest of a block whose tag was faulty is not taken for a game). A
// fault found at the start of such a line (a variation or comment that ran
// into the next game) leaves the reading there.
void skipToNextGame(PgnReader& r, bool inTags) {
    if (!inTags && atTagLine(r)) return;
    bool previousWasTag = inTags || r.lineFirst == '[';
    if (!r.atLineStart) skipLine(r);
    for (;;) {
        const int c = peek(r);
        if (c == END) return;
        if (c == '[' && !previousWasTag) return;
        previousWasTag = c == '[';
        skipLine(r);
    }
}

std::string byteText(int c) {
    char text[32];
    if (c >= 0x21 && c < 0x7F)
        std::snprintf(text, sizeof text, "unexpected character '%c'", c);
    else
        std::snprintf(text, sizeof text, "unexpected byte 0x%02X", c);
    return text;
}

bool readTag(GameReading& gr) {
    PgnReader& r = gr.r;
    const int line = r.line;
    take(r);  // '['
    while (peek(r) == ' ' || peek(r) == '\t') take(r);
    PgnTag tag;
    while (peek(r) != END && (isSymbolByte(peek(r)) && std::strchr("+#=:/-!?.~", peek(r)) == nullptr)) {
        if (tag.name.size() >= PGN_MAX_TOKEN) {
            fail(gr, line, "tag name too long");
            return false;
        }
        tag.name += static_cast<char>(take(r));
    }
    while (peek(r) == ' ' || peek(r) == '\t') take(r);
    if (tag.name.empty() || peek(r) != '"') {
        fail(gr, line, "malformed tag");
        return false;
    }
    take(r);
    for (;;) {
        int c = take(r);
        if (c == END || c == '\n' || c == '\r') {
            fail(gr, line, "tag " + tag.name + ": value not closed");
            return false;
        }
        if (c == '"') break;
        if (c == '\\' && (peek(r) == '"' || peek(r) == '\\')) c = take(r);
        if (c < 0x20 && c != '\t') {
            fail(gr, line, "tag " + tag.name + ": " + byteText(c));
            return false;
        }
        if (tag.value.size() >= PGN_MAX_TAG_VALUE) {
            fail(gr, line, "tag " + tag.name + ": value longer than 1024 bytes");
            return false;
        }
        tag.value += static_cast<char>(c);
    }
    while (peek(r) == ' ' || peek(r) == '\t') take(r);
    if (take(r) != ']') {
        fail(gr, line, "malformed tag");
        return false;
    }
    if (static_cast<int>(gr.g.tags.size()) >= PGN_MAX_TAGS) {
        fail(gr, line, "more than 100 tags");
        return false;
    }
    if (tag.name == "FEN") gr.fenLine = line;
    if (tag.name == "Variant") gr.variantLine = line;
    gr.g.tags.push_back(std::move(tag));
    return true;
}

bool equalsIgnoringCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

// The position of the tags: Chess960 or standard chess, the FEN or the initial position.
bool setUpStart(GameReading& gr) {
    PgnGame& g = gr.g;
    const std::string* variant = pgnTag(g, "Variant");
    g.chess960 = false;
    if (variant != nullptr) {
        if (equalsIgnoringCase(*variant, "chess960") || equalsIgnoringCase(*variant, "chess 960") ||
            equalsIgnoringCase(*variant, "fischerandom") || equalsIgnoringCase(*variant, "fischer random")) {
            g.chess960 = true;
        } else if (!variant->empty() && !equalsIgnoringCase(*variant, "standard") &&
                   !equalsIgnoringCase(*variant, "chess") && !equalsIgnoringCase(*variant, "normal")) {
            fail(gr, gr.variantLine, "variant \"" + *variant + "\" is not supported");
            return false;
        }
    }
    chess960Mode = g.chess960;
    const std::string* fen = pgnTag(g, "FEN");
    g.startFen = fen != nullptr ? *fen : "";
    if (fen != nullptr && !setPosition(fen->c_str())) {
        fail(gr, gr.fenLine, "FEN tag refused: " + *fen);
        return false;
    }
    if (fen == nullptr) setPosition(START_FEN);
    return true;
}

// "{...}": false when it is not closed, at the end of the file or at a line
// that begins a game's tags ("[Event "), where the reading then stops; the text
// of a comment not closed is not kept.
bool readBraceComment(GameReading& gr) {
    PgnReader& r = gr.r;
    const int line = r.line;
    const std::size_t keptBefore = gr.g.comments.back().size();
    take(r);
    beginComment(gr);
    for (;;) {
        if (r.atLineStart && lookingAt(r, "[Event ")) break;
        const int c = take(r);
        if (c == END) break;
        if (c == '}') return true;
        keepCommentByte(gr, c);
    }
    gr.g.comments.back().resize(keptBefore);
    fail(gr, line, "comment not closed");
    return false;
}

// ";" to the line's end.
void readLineComment(GameReading& gr) {
    PgnReader& r = gr.r;
    take(r);
    beginComment(gr);
    for (int c = take(r); c != END && c != '\n'; c = take(r)) keepCommentByte(gr, c);
}

bool isResult(const std::string& t) { return t == "1-0" || t == "0-1" || t == "1/2-1/2" || t == "*"; }

std::string moveLabel(const std::string& san) {
    char text[32];
    std::snprintf(text, sizeof text, "%d%s ", pos.moveNumber, pos.side == WHITE ? "." : "...");
    return text + san;
}

// A move of the main line: played on the board when legal.
bool playSan(GameReading& gr, const std::string& san, int line) {
    if (san == "--" || san == "Z0" || san == "0000") {
        fail(gr, line, "null move " + moveLabel(san) + " is not supported");
        return false;
    }
    if (static_cast<int>(gr.g.moves.size()) >= PGN_MAX_PLIES) {
        fail(gr, line, "game longer than 800 plies");
        return false;
    }
    Move move = 0;
    const SanRead read = readSanMove(san.c_str(), static_cast<int>(san.size()), move);
    if (read == SanRead::Match && makeMove(move)) {
        gr.g.moves.push_back(move);
        gr.g.comments.emplace_back();
        return true;
    }
    if (read == SanRead::Ambiguous)
        fail(gr, line, "ambiguous move " + moveLabel(san));
    else if (isMoveText(san.c_str(), static_cast<int>(san.size())))
        fail(gr, line, "illegal move " + moveLabel(san));
    else
        fail(gr, line, "unreadable move " + moveLabel(san));
    return false;
}

// One token of letters, digits and marks: a move number, a result, a move or
// an annotation mark. False on a fault or at the result that ends the game.
bool readSymbol(GameReading& gr) {
    PgnReader& r = gr.r;
    const int line = r.line;
    std::string t;
    while (isSymbolByte(peek(r))) {
        if (t.size() >= PGN_MAX_TOKEN) {
            fail(gr, line, "token longer than 64 characters");
            return false;
        }
        t += static_cast<char>(take(r));
    }
    if (isResult(t)) {
        if (gr.depth > 0) return true;
        gr.g.result = t;
        gr.resultSeen = true;
        return false;
    }
    // A move number, perhaps with the move written right after its dots ("12.e4").
    std::size_t i = 0;
    while (i < t.size() && isDigit(t[i])) ++i;
    if (i > 0 && (i == t.size() || t[i] == '.')) {
        while (i < t.size() && t[i] == '.') ++i;
        t.erase(0, i);
        if (t.empty()) return true;
    }
    if (t.find_first_not_of("!?") == std::string::npos) return true;
    if (gr.depth > 0) return true;
    return playSan(gr, t, line);
}

void readMovetext(GameReading& gr) {
    PgnReader& r = gr.r;
    for (;;) {
        const int c = peek(r);
        if (c == END) break;
        if (isSpaceByte(c)) {
            take(r);
        } else if (c == '[') {
            if (r.atLineStart) break;
            fail(gr, r.line, byteText(c));
            return;
        } else if (c == '{') {
            if (!readBraceComment(gr)) return;
        } else if (c == ';') {
            readLineComment(gr);
        } else if (c == '%' && r.atLineStart) {
            skipLine(r);
        } else if (c == '(') {
            if (gr.depth++ == 0) gr.depthLine = r.line;
            take(r);
        } else if (c == ')') {
            if (gr.depth == 0) {
                fail(gr, r.line, "')' without a variation");
                return;
            }
            --gr.depth;
            take(r);
        } else if (c == '$') {
            take(r);
            if (!isDigit(peek(r))) {
                fail(gr, r.line, "'$' without a number");
                return;
            }
            while (isDigit(peek(r))) take(r);
        } else if (isSymbolByte(c) || c == '*') {
            if (c == '*') {
                take(r);
                if (gr.depth > 0) continue;
                gr.g.result = "*";
                gr.resultSeen = true;
                break;
            }
            if (!readSymbol(gr)) break;
        } else {
            fail(gr, r.line, byteText(c));
            return;
        }
    }
    if (gr.g.failed) return;
    if (gr.depth > 0) fail(gr, gr.depthLine, "variation not closed");
}

}  // namespace

void pgnStart(PgnReader& reader, std::FILE* file) {
    reader.file = file;
    reader.length = 0;
    reader.at = 0;
    reader.line = 1;
    reader.atLineStart = true;
    reader.lineFirst = END;
    reader.ended = false;
    reader.games = 0;
}

const std::string* pgnTag(const PgnGame& game, const char* name) {
    for (const PgnTag& tag : game.tags)
        if (tag.name == name) return &tag.value;
    return nullptr;
}

bool pgnNextGame(PgnReader& reader, PgnGame& game) {
    game.tags.clear();
    game.moves.clear();
    game.comments.clear();
    game.comments.emplace_back();
    game.startFen.clear();
    game.chess960 = false;
    game.result = "*";
    game.failed = false;
    game.errorLine = 0;
    game.error.clear();

    skipBetweenGames(reader);
    if (peek(reader) == END) return false;
    game.number = ++reader.games;
    game.firstLine = reader.line;
    GameReading gr{reader, game, 0, 0, 0, 0, false, 0, false};

    bool inTags = false;
    for (;;) {
        while (peek(reader) == ' ' || peek(reader) == '\t' || peek(reader) == '\r' || peek(reader) == '\n')
            take(reader);
        if (peek(reader) == ';' || (peek(reader) == '%' && reader.atLineStart)) {
            skipLine(reader);
            continue;
        }
        if (peek(reader) != '[') break;
        if (!readTag(gr)) {
            inTags = true;
            break;
        }
    }
    if (!game.failed && setUpStart(gr)) readMovetext(gr);
    if (game.failed) {
        skipToNextGame(reader, inTags);
        return true;
    }
    if (!gr.resultSeen) {
        const std::string* tagged = pgnTag(game, "Result");
        if (tagged != nullptr && isResult(*tagged)) game.result = *tagged;
    }
    return true;
}
