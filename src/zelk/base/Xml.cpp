/*
 * Builds XML documents from a file, a stream, a string or a raw buffer. LoadFile opens the file
 * and hands it to CreateFromStream, which reads the bytes into a new buffer and passes that to
 * CreateFromBuffer; strings take their own constructor. Both constructors end in Parse, and the
 * factories delete a document that did not parse, which also frees its buffer.
 */
#include "zelk/base/Xml.h"

#include <cstring>
#include <new>

#include "zelk/base/IOStream.h"
#include "zelk/system/Memory.h"
#include "zelk/vfs/Vfs.h"

namespace Zelk {

namespace {

// pugixml's own allocations (document pages, converted buffers) go through
// the engine's allocator. Set once, before the first document exists.
bool RouteParserAllocation()
{
    // Must run before pugixml allocates anything, or memory taken from one allocator would be
    // given back to the other.
    pugi::set_memory_management_functions(ZelkMalloc, ZelkFree);
    return true;
}

void EnsureParserAllocation()
{
    // The static's initialiser runs once, even when several threads build their first document
    // together.
    static const bool s_routed = RouteParserAllocation();
    (void)s_routed;
}

} // namespace

Xml::Xml(char* buffer, size_t size)
    : m_document(nullptr)
    , m_result()
    , m_buffer(buffer)
{
    Parse(size);
}

Xml::Xml(const NarrowString& text)
    : m_document(nullptr)
    , m_result()
    , m_buffer(nullptr)
{
    if (text.empty()) return;
    m_buffer = new (std::nothrow) char[text.size()];
    if (!m_buffer) return;
    std::memcpy(m_buffer, text.data(), text.size());
    Parse(text.size());
}

Xml::~Xml()
{
    // The document goes first, since its nodes point into the buffer.
    delete m_document;
    delete[] m_buffer;
}

void Xml::Parse(size_t size)
{
    EnsureParserAllocation();
    m_document = new pugi::xml_document;
    // Without a buffer m_result keeps its default, which pugixml counts as a failure, so IsParsed
    // stays false.
    if (!m_buffer) return;
    m_result = m_document->load_buffer_inplace(m_buffer, size, pugi::parse_default,
                                               pugi::encoding_auto);
}

Xml* Xml::CreateFromBuffer(char* buffer, size_t size)
{
    if (!buffer) return nullptr;
    Xml* xml = new Xml(buffer, size);
    if (!xml->IsParsed()) {
        delete xml;
        return nullptr;
    }
    return xml;
}

Xml* Xml::CreateFromString(const NarrowString& text)
{
    if (text.empty()) return nullptr;
    Xml* xml = new Xml(text);
    if (!xml->IsParsed()) {
        delete xml;
        return nullptr;
    }
    return xml;
}

Xml* Xml::CreateFromStream(SeekableStream* stream)
{
    if (!stream) return nullptr;
    uint32_t length = stream->Length();
    if (length == 0) return nullptr;
    char* buffer = new (std::nothrow) char[length];
    if (!buffer) return nullptr;
    // Parse only what actually arrived: a short read must not let the parser
    // see bytes that were never written.
    int32_t got = stream->Read(buffer, length);
    if (got <= 0) {
        delete[] buffer;
        return nullptr;
    }
    // From here the buffer belongs to CreateFromBuffer, which frees it on failure; only got bytes
    // are parsed, not length.
    return CreateFromBuffer(buffer, static_cast<size_t>(got));
}

Xml* Xml::LoadFile(const char* path)
{
    if (!path) return nullptr;
    SmartPtr<File> file = Vfs::Open(path);
    if (!file) return nullptr;
    return CreateFromStream(file.Get());
}

} // namespace Zelk
