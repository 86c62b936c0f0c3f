#include "zelk/graphics/image/JpgaImageLoader.h"

#include <cctype>

#include "zelk/vfs/Vfs.h"

namespace Zelk {

namespace {

const size_t MAX_LINE = 1024;

// One line without its "\n" and a "\r" before it; the end of the stream
// ends the last line. False for an empty line and for one too long to be a
// path.
bool ReadTextLine(SeekableStream* stream, NarrowString& line)
{
    line.clear();
    for (;;) {
        char c = 0;
        if (stream->Read(&c, 1) != 1 || c == '\n') break;
        if (line.size() >= MAX_LINE) return false;
        line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return !line.empty();
}

// Reads past the next "\n" (or to the end of the stream).
void SkipLine(SeekableStream* stream)
{
    char c = 0;
    while (stream->Read(&c, 1) == 1 && c != '\n') {}
}

} // namespace

JpgaImageLoader::JpgaImageLoader() : m_width(0), m_height(0) {}
JpgaImageLoader::~JpgaImageLoader() {}

bool JpgaImageLoader::IsJpga(SeekableStream* stream)
{
    char bytes[6];
    return stream && stream->Read(bytes, 6) == 6 && NarrowString(bytes, 6) == "JPGA 1";
}

bool JpgaImageLoader::IsAllowedPartPath(const NarrowString& path)
{
    if (path.empty() || path[0] == '/' || path.find('\\') != NarrowString::npos
        || path.find('\0') != NarrowString::npos)
        return false;
    size_t start = 0;
    bool first = true;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == NarrowString::npos) end = path.size();
        NarrowString part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        // Mount prefixes match without regard to case.
        if (first && part.size() == 4 && tolower(part[0]) == 's' && tolower(part[1]) == 'a'
            && tolower(part[2]) == 'v' && tolower(part[3]) == 'e')
            return false;
        first = false;
        start = end + 1;
    }
    return true;
}

bool JpgaImageLoader::StartPart(JpegDecoder& decoder, const NarrowString& path)
{
    if (!IsAllowedPartPath(path)) return false;
    SmartPtr<File> file = Vfs::Open(path.c_str());
    return file && decoder.Start(file.Get());
}

bool JpgaImageLoader::ReadHeader()
{
    m_width = m_height = 0;
    if (!m_stream) return false;
    // The sniffer has matched the first line's start; the rest of it is
    // not read.
    SkipLine(m_stream.Get());
    NarrowString colorPath, alphaPath;
    if (!ReadTextLine(m_stream.Get(), colorPath)) return false;
    if (!ReadTextLine(m_stream.Get(), alphaPath)) return false;
    if (!StartPart(m_color, colorPath) || !StartPart(m_alpha, alphaPath)) return false;
    if (m_color.Components() != 3 || m_alpha.Components() != 1) return false;
    if (m_color.Width() != m_alpha.Width() || m_color.Height() != m_alpha.Height()) return false;
    m_width = m_alpha.Width();
    m_height = m_alpha.Height();
    m_colorRow.assign(static_cast<size_t>(m_width) * 3, 0);
    m_alphaRow.assign(static_cast<size_t>(m_width), 0);
    return true;
}

bool JpgaImageLoader::ReadRow(uint8_t* row)
{
    if (m_width == 0 || !m_color.ReadLine(m_colorRow.data()) || !m_alpha.ReadLine(m_alphaRow.data()))
        return false;
    const uint8_t* color = m_colorRow.data();
    for (int x = 0; x < m_width; ++x, row += 4, color += 3) {
        row[0] = color[0];
        row[1] = color[1];
        row[2] = color[2];
        row[3] = m_alphaRow[x];
    }
    return true;
}

Surface* JpgaImageLoader::Load() { return LoadByRows(); }

} // namespace Zelk
