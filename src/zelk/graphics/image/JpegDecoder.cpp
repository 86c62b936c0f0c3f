#include "zelk/graphics/image/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "zelk/graphics/image/ImageLoader.h"
#include "zelk/system/Memory.h"

namespace Zelk {

namespace {

// Whole files above this are refused before anything is allocated.
const uint32_t MAX_FILE_BYTES = 64u << 20;

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void ErrorExit(j_common_ptr info)
{
    longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Level -1 is a warning about corrupt data (a truncated file among them);
// such an image is refused. Trace messages are ignored.
void EmitMessage(j_common_ptr info, int level)
{
    if (level < 0) longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void OutputMessage(j_common_ptr) {}

} // namespace

struct JpegDecoder::State {
    jpeg_decompress_struct info;
    ErrorManager error;
    bool created;
    bool started;
};

JpegDecoder::JpegDecoder()
    : m_state(new State()), m_bytes(nullptr), m_size(0), m_width(0), m_height(0), m_components(0),
      m_failed(false)
{
}

JpegDecoder::~JpegDecoder()
{
    Destroy();
    delete m_state;
}

void JpegDecoder::Destroy()
{
    if (m_state->created) {
        // Aborting needs no error handling: it never reads data.
        jpeg_destroy_decompress(&m_state->info);
        m_state->created = false;
        m_state->started = false;
    }
    ZelkFree(m_bytes);
    m_bytes = nullptr;
    m_size = 0;
}

int JpegDecoder::OutputLine() const
{
    return m_state->started ? static_cast<int>(m_state->info.output_scanline) : 0;
}

bool JpegDecoder::Start(SeekableStream* stream)
{
    Destroy();
    m_failed = true;
    m_width = m_height = m_components = 0;
    if (!stream) return false;
    uint32_t size = stream->Remaining();
    if (size == 0 || size > MAX_FILE_BYTES) return false;
    m_bytes = static_cast<uint8_t*>(ZelkMalloc(size));
    if (!m_bytes) return false;
    m_size = size;
    if (!stream->ReadExact(m_bytes, size)) return false;
    return Begin(size);
}

bool JpegDecoder::Begin(size_t size)
{
    jpeg_decompress_struct& info = m_state->info;
    info.err = jpeg_std_error(&m_state->error.pub);
    m_state->error.pub.error_exit = ErrorExit;
    m_state->error.pub.emit_message = EmitMessage;
    m_state->error.pub.output_message = OutputMessage;
    if (setjmp(m_state->error.jump)) return false;
    jpeg_create_decompress(&info);
    m_state->created = true;
    jpeg_mem_src(&info, m_bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    if (!ImageLoader::SizeAllowed(info.image_width, info.image_height)) return false;
    if (info.jpeg_color_space == JCS_GRAYSCALE) {
        info.out_color_space = JCS_GRAYSCALE;
    } else if (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB) {
        info.out_color_space = JCS_RGB;
    } else {
        return false; // CMYK and YCCK have no memory format
    }
    // Scaling and quantising stay off; the output has the image's own size.
    info.scale_num = info.scale_denom = 1;
    info.quantize_colors = FALSE;
    jpeg_start_decompress(&info);
    m_state->started = true;
    m_width = static_cast<int>(info.output_width);
    m_height = static_cast<int>(info.output_height);
    m_components = info.output_components;
    if (!ImageLoader::SizeAllowed(m_width, m_height) || (m_components != 1 && m_components != 3))
        return false;
    m_failed = false;
    return true;
}

bool JpegDecoder::ReadLine(uint8_t* row)
{
    if (m_failed || !m_state->started) return false;
    jpeg_decompress_struct& info = m_state->info;
    if (info.output_scanline >= info.output_height) return false;
    if (setjmp(m_state->error.jump)) {
        m_failed = true;
        return false;
    }
    JSAMPROW rows[1] = { row };
    if (jpeg_read_scanlines(&info, rows, 1) != 1) {
        m_failed = true;
        return false;
    }
    return true;
}

} // namespace Zelk
