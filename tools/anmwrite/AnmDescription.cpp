/*
 * Turns description text into an Animation in one pass. ParseDescription resets the caller's
 * object and Run cuts the text into lines and words; Command then looks the first word up in a
 * table of handlers, which check their arguments and write straight into the animation. A stack of
 * open blocks decides which layer or bone a command applies to. The first failure leaves its
 * reason in the parser and returns false up to Run, which adds the line number.
 */
#include "AnmDescription.h"

#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

namespace AnmWrite {

namespace {

// The words of one line with the command name at index 0, so a[1] is the first argument.
typedef std::vector<std::string> Args;

class Parser {
public:
    explicit Parser(Animation& animation) : m_animation(animation) {}

    bool Run(const std::string& text, std::string& error);

private:
    // An open block: a layer, or a bone of the layer below it.
    struct Block {
        Layer* layer;
        // Null in a layer's own block; this is how the two kinds are told apart.
        Bone* bone;
    };
    typedef std::function<bool(Parser&, const Args&)> Handler;

    // Returns false so that a check can fail and give its reason in one return statement.
    bool Fail(const std::string& why)
    {
        m_error = why;
        return false;
    }

    bool Int(const std::string& token, long long low, long long high, long long& out);
    bool Float(const std::string& token, float& out);
    bool Interpolation(const std::string& token, uint8_t& out);
    bool Name(const std::string& token, std::string& out);
    bool Count(const Args& args, size_t least, size_t most);

    // Null at the top level and also inside a bone, though the bone's block still names its layer;
    // layer commands therefore have to wait for the bone's end.
    Layer* OpenLayer() { return !m_blocks.empty() && !m_blocks.back().bone ? m_blocks.back().layer : nullptr; }
    Tracks* OpenTracks();
    bool NeedLayer(Layer*& layer);

    bool BeginLayer(uint32_t typeCode);
    bool Command(const Args& args);

    static const std::map<std::string, Handler>& Handlers();

    // The caller's object, filled as lines are read, so a failed run leaves in it what came before
    // the bad line.
    Animation& m_animation;
    // Innermost block last. The pointers go into vectors of the animation and stay valid because a
    // vector grows only while none of its own elements is open.
    std::vector<Block> m_blocks;
    std::string m_error;
};

// Keys go to the innermost block, so inside a bone they do not reach the layer around it. Null at
// the top level.
Tracks* Parser::OpenTracks()
{
    if (m_blocks.empty()) return nullptr;
    return m_blocks.back().bone ? &m_blocks.back().bone->tracks : &m_blocks.back().layer->tracks;
}

bool Parser::NeedLayer(Layer*& layer)
{
    layer = OpenLayer();
    return layer ? true : Fail("only allowed inside a layer");
}

// Has to succeed before a handler reads a[1] or beyond. The command name is not counted, so "order
// 5 1 0" has 3 arguments.
bool Parser::Count(const Args& args, size_t least, size_t most)
{
    const size_t given = args.size() - 1;
    if (given >= least && given <= most) return true;
    return Fail(args[0] + " takes " + std::to_string(least) + (most > least ? " or more" : "") + " arguments");
}

// Base 0 lets strtoll read 0x10 as 16 and 010 as 8. out is written even when the token is refused,
// so use it only on true.
bool Parser::Int(const std::string& token, long long low, long long high, long long& out)
{
    // strtoll sets errno on overflow but does not clear it, so an older error would otherwise
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    out = strtoll(token.c_str(), &end, 0);
    // An empty token leaves end at the terminator and so needs its own test; 12ab stops at the a.
    if (token.empty() || *end != '\0' || errno != 0 || out < low || out > high) {
        return Fail("not a number in range: " + token);
    }
    return true;
}

bool Parser::Float(const std::string& token, float& out)
{
    std::string number = token;
    // Asks for more than 3 characters, so a bare "deg" keeps its letters and fails below as not a
    // number.
    const bool degrees = number.size() > 3 && number.compare(number.size() - 3, 3, "deg") == 0;
    if (degrees) number.resize(number.size() - 3);
    char* end = nullptr;
    const double value = strtod(number.c_str(), &end);
    if (number.empty() || *end != '\0') return Fail("not a number: " + token);
    // 90deg becomes 90 * pi / 180, about 1.5708, worked out in double and narrowed at the end.
    out = static_cast<float>(degrees ? value * 3.14159265358979323846 / 180.0 : value);
    return true;
}

bool Parser::Interpolation(const std::string& token, uint8_t& out)
{
    if (token == "linear") out = 0;
    else if (token == "hold") out = 3;
    else {
        // Other codes are stored as given: 200 stays 200, and 0 is the same as linear.
        long long code;
        if (!Int(token, 0, 255, code)) return false;
        out = static_cast<uint8_t>(code);
    }
    return true;
}

// Decodes the escapes of a name. A space or a # can enter only as \x20 or \x23, because Run has
// already split or cut the line at the plain characters.
bool Parser::Name(const std::string& token, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < token.size(); ++i) {
        if (token[i] != '\\') {
            out += token[i];
        } else if (i + 1 < token.size() && token[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (i + 3 < token.size() && token[i + 1] == 'x') {
            // In caf\xC3\xA9 the first escape gives hex "C3" and becomes one byte; the 3 added
            // below plus the loop's own step pass its four characters. An escape cut short, such
            // as \x4 at the end, fails in the last branch.
            const std::string hex = token.substr(i + 2, 2);
            char* end = nullptr;
            const long byte = strtol(hex.c_str(), &end, 16);
            if (hex.size() != 2 || *end != '\0') return Fail("bad escape in " + token);
            out += static_cast<char>(byte);
            i += 3;
        } else {
            return Fail("bad escape in " + token);
        }
    }
    return true;
}

// Opens a layer at the top level or as a child of the innermost layer. Layers are appended, so
// their index is the order in which they were opened.
bool Parser::BeginLayer(uint32_t typeCode)
{
    std::vector<Layer>* list = &m_animation.layers;
    if (!m_blocks.empty()) {
        Layer* parent = OpenLayer();
        if (!parent) return Fail("a layer cannot open inside a bone");
        list = &parent->children;
    }
    list->push_back(Layer());
    list->back().typeCode = typeCode;
    // The address is taken after push_back, which may have moved the list's elements.
    m_blocks.push_back({&list->back(), nullptr});
    return true;
}

// Built once, on the first call; the handlers hold no state and get the parser passed in. Their ||
// chains stop at the first failure, so the reason reported is that of the leftmost check that
// fails.
const std::map<std::string, Parser::Handler>& Parser::Handlers()
{
    static const std::map<std::string, Handler> handlers = {
        {"canvas", [](Parser& p, const Args& a) {
             long long w, h;
             // The range given to Int is that of the field, so the casts below lose nothing.
             if (!p.Count(a, 2, 2) || !p.Int(a[1], INT32_MIN, INT32_MAX, w) || !p.Int(a[2], INT32_MIN, INT32_MAX, h)) return false;
             p.m_animation.canvasWidth = static_cast<int32_t>(w);
             p.m_animation.canvasHeight = static_cast<int32_t>(h);
             return true;
         }},
        {"fps", [](Parser& p, const Args& a) {
             long long v;
             if (!p.Count(a, 1, 1) || !p.Int(a[1], INT32_MIN, INT32_MAX, v)) return false;
             p.m_animation.fps = static_cast<int32_t>(v);
             return true;
         }},
        {"frames", [](Parser& p, const Args& a) {
             long long v;
             if (!p.Count(a, 1, 1) || !p.Int(a[1], 0, UINT32_MAX, v)) return false;
             p.m_animation.frameCount = static_cast<uint32_t>(v);
             return true;
         }},
        {"layer", [](Parser& p, const Args& a) {
             // Stays 0 when no type code is given.
             long long code = 0;
             if (!p.Count(a, 0, 1) || (a.size() == 2 && !p.Int(a[1], 0, UINT32_MAX, code))) return false;
             return p.BeginLayer(static_cast<uint32_t>(code));
         }},
        {"switch", [](Parser& p, const Args& a) { return p.Count(a, 0, 0) && p.BeginLayer(SWITCH_TYPE_CODE); }},
        {"bone", [](Parser& p, const Args& a) {
             // Bones do not nest as blocks: NeedLayer refuses one inside another, and the
             // hierarchy comes from this index instead.
             long long parent = -1;
             Layer* layer;
             if (!p.Count(a, 0, 1) || !p.NeedLayer(layer)) return false;
             if (a.size() == 2 && !p.Int(a[1], INT32_MIN, INT32_MAX, parent)) return false;
             layer->bones.push_back(Bone());
             layer->bones.back().parent = static_cast<int32_t>(parent);
             p.m_blocks.push_back({layer, &layer->bones.back()});
             return true;
         }},
        {"end", [](Parser& p, const Args& a) {
             if (!p.Count(a, 0, 0)) return false;
             if (p.m_blocks.empty()) return p.Fail("end without an open layer or bone");
             p.m_blocks.pop_back();
             return true;
         }},
        {"marker", [](Parser& p, const Args& a) {
             long long start, end;
             Marker marker;
             if (!p.m_blocks.empty()) return p.Fail("markers belong to the top level");
             if (!p.Count(a, 3, 3) || !p.Name(a[1], marker.name) || !p.Int(a[2], 0, UINT32_MAX, start) ||
                 !p.Int(a[3], 0, UINT32_MAX, end)) return false;
             marker.start = static_cast<uint32_t>(start);
             marker.end = static_cast<uint32_t>(end);
             p.m_animation.markers.push_back(marker);
             return true;
         }},
        {"skeleton", [](Parser& p, const Args& a) {
             long long v;
             Layer* layer;
             if (!p.Count(a, 1, 1) || !p.NeedLayer(layer) || !p.Int(a[1], INT32_MIN, INT32_MAX, v)) return false;
             layer->skeletonLayer = static_cast<int32_t>(v);
             return true;
         }},
        {"parent", [](Parser& p, const Args& a) {
             long long v;
             Layer* layer;
             if (!p.Count(a, 1, 1) || !p.NeedLayer(layer) || !p.Int(a[1], INT32_MIN, INT32_MAX, v)) return false;
             layer->parentBone = static_cast<int32_t>(v);
             return true;
         }},
        {"additive", [](Parser& p, const Args& a) {
             long long v;
             Layer* layer;
             if (!p.Count(a, 1, 1) || !p.NeedLayer(layer) || !p.Int(a[1], 0, UINT32_MAX, v)) return false;
             layer->additive = static_cast<uint32_t>(v);
             return true;
         }},
        {"origin", [](Parser& p, const Args& a) {
             Layer* layer;
             return p.Count(a, 2, 2) && p.NeedLayer(layer) && p.Float(a[1], layer->originX) &&
                    p.Float(a[2], layer->originY);
         }},
        {"image", [](Parser& p, const Args& a) {
             Layer* layer;
             return p.Count(a, 1, 1) && p.NeedLayer(layer) && p.Name(a[1], layer->image);
         }},
        {"flip", [](Parser& p, const Args& a) {
             long long frame, value;
             Layer* layer;
             if (!p.Count(a, 2, 2) || !p.NeedLayer(layer) || !p.Int(a[1], INT32_MIN, INT32_MAX, frame) ||
                 !p.Int(a[2], 0, 255, value)) return false;
             layer->flips.push_back({static_cast<int32_t>(frame), static_cast<uint8_t>(value)});
             return true;
         }},
        {"order", [](Parser& p, const Args& a) {
             long long frame, index;
             Layer* layer;
             // The frame and up to 255 children: "order 5 1 0" stores frame 5 with children 1, 0,
             // and a frame alone stores an empty list.
             if (!p.Count(a, 1, 256) || !p.NeedLayer(layer) || !p.Int(a[1], 0, UINT32_MAX, frame)) return false;
             OrderKey key;
             key.frame = static_cast<uint32_t>(frame);
             for (size_t i = 2; i < a.size(); ++i) {
                 if (!p.Int(a[i], 0, 255, index)) return false;
                 key.children.push_back(static_cast<uint8_t>(index));
             }
             layer->order.push_back(key);
             return true;
         }},
        {"show", [](Parser& p, const Args& a) {
             long long frame, child;
             Layer* layer;
             if (!p.Count(a, 2, 2) || !p.NeedLayer(layer) || !p.Int(a[1], INT32_MIN, INT32_MAX, frame) ||
                 !p.Int(a[2], INT32_MIN, INT32_MAX, child)) return false;
             // Goes by the type code, not the command, so a block opened by "layer" with the
             // switch code takes show as well.
             if (layer->typeCode != SWITCH_TYPE_CODE) return p.Fail("show belongs to switch layers");
             layer->switches.push_back({static_cast<int32_t>(frame), static_cast<int32_t>(child)});
             return true;
         }},
        {"translate", [](Parser& p, const Args& a) {
             long long frame;
             TranslationKey key;
             // Looked up before the arguments are counted, so outside a block the error names the
             // misplaced command even if its arguments are wrong too.
             Tracks* tracks = p.OpenTracks();
             if (!tracks) return p.Fail("translate belongs to a layer or a bone");
             if (!p.Count(a, 4, 4) || !p.Int(a[1], INT32_MIN, INT32_MAX, frame) || !p.Interpolation(a[2], key.interpolation) ||
                 !p.Float(a[3], key.x) || !p.Float(a[4], key.y)) return false;
             key.frame = static_cast<int32_t>(frame);
             tracks->translation.push_back(key);
             return true;
         }},
        {"rotate", [](Parser& p, const Args& a) {
             long long frame;
             RotationKey key;
             Tracks* tracks = p.OpenTracks();
             if (!tracks) return p.Fail("rotate belongs to a layer or a bone");
             if (!p.Count(a, 3, 3) || !p.Int(a[1], INT32_MIN, INT32_MAX, frame) || !p.Interpolation(a[2], key.interpolation) ||
                 !p.Float(a[3], key.angle)) return false;
             key.frame = static_cast<int32_t>(frame);
             tracks->rotation.push_back(key);
             return true;
         }},
        {"scale", [](Parser& p, const Args& a) {
             long long frame;
             // Takes no interpolation, unlike the other two keys: "scale 30 1.5 0.75" is frame,
             // sx, sy.
             ScaleKey key;
             Tracks* tracks = p.OpenTracks();
             if (!tracks) return p.Fail("scale belongs to a layer or a bone");
             if (!p.Count(a, 3, 3) || !p.Int(a[1], INT32_MIN, INT32_MAX, frame) || !p.Float(a[2], key.sx) ||
                 !p.Float(a[3], key.sy)) return false;
             key.frame = static_cast<int32_t>(frame);
             tracks->scale.push_back(key);
             return true;
         }},
    };
    return handlers;
}

bool Parser::Command(const Args& args)
{
    // Run skips lines without words, so args[0] exists.
    auto it = Handlers().find(args[0]);
    if (it == Handlers().end()) return Fail("unknown command " + args[0]);
    return it->second(*this, args);
}

bool Parser::Run(const std::string& text, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines count too, since continue still steps number.
    for (int number = 1; std::getline(lines, line); ++number) {
        const size_t hash = line.find('#');
        // Cut before splitting, so a # ends the line even in the middle of a word.
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        Args args;
        // Splitting at white space also drops the carriage return of CRLF text.
        for (std::string word; words >> word;) args.push_back(word);
        if (args.empty()) continue;
        if (!Command(args)) {
            error = "line " + std::to_string(number) + ": " + m_error;
            return false;
        }
    }
    // Known only after the last line, so this error carries no line number.
    if (!m_blocks.empty()) {
        error = "a layer or bone is not closed with end";
        return false;
    }
    return true;
}

} // namespace

bool ParseDescription(const std::string& text, Animation& animation, std::string& error)
{
    // Without this, layers and markers would be added to those of an earlier parse.
    animation = Animation();
    Parser parser(animation);
    return parser.Run(text, error);
}

} // namespace AnmWrite
