#include "zelk/graphics/image/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "zelk/graphics/image/ImageLoader.h"

namespace Zelk {

namespace {

// libjpeg pulls the file through this much memory at a time.
const uint32_t INPUT_CHUNK = 16 * 1024;

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void ErrorExit(j_common_ptr info)
{
    longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Level -1 is a warning: libjpeg has met corrupt data (stray bytes, a file
// that ends early) and goes on decoding it as best it can, so the image
// still loads; only errors (ErrorExit) fail it. Warnings are counted as the
// standard manager does; trace messages are ignored.
void EmitMessage(j_common_ptr info, int level)
{
    if (level < 0) ++info->err->num_warnings;
}

void OutputMessage(j_common_ptr) {}

} // namespace

// libjpeg's source manager over a stream, read in chunks so no copy of the
// whole file is made.
struct StreamSource {
    jpeg_source_mgr pub;
    SmartPtr<SeekableStream> stream;
    JOCTET input[INPUT_CHUNK];
};

namespace {

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// At the stream's end libjpeg gets an end-of-image marker and a warning, as
// from its own memory source: a file cut inside its image data decodes with
// the missing part filled in, one cut before it fails on the missing
// header.
boolean FillInput(j_decompress_ptr info)
{
    StreamSource* source = reinterpret_cast<StreamSource*>(info->src);
    int32_t got = source->stream->Read(source->input, INPUT_CHUNK);
    if (got <= 0) {
        WARNMS(info, JWRN_JPEG_EOF);
        source->input[0] = 0xFF;
        source->input[1] = JPEG_EOI;
        got = 2;
    }
    source->pub.next_input_byte = source->input;
    source->pub.bytes_in_buffer = static_cast<size_t>(got);
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count)
{
    jpeg_source_mgr& source = *info->src;
    while (count > static_cast<long>(source.bytes_in_buffer)) {
        count -= static_cast<long>(source.bytes_in_buffer);
        source.fill_input_buffer(info);
    }
    if (count > 0) {
        source.next_input_byte += count;
        source.bytes_in_buffer -= static_cast<size_t>(count);
    }
}

} // namespace

struct JpegDecoder::State {
    jpeg_decompress_struct info;
    ErrorManager error;
    bool created;
    bool started;
    StreamSource source;
};

JpegDecoder::JpegDecoder()
    : m_state(new State()), m_width(0), m_height(0), m_components(0), m_failed(false)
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
    m_state->source.stream = nullptr;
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
    if (!stream || stream->Remaining() == 0) return false;
    m_state->source.stream = stream;
    return Begin();
}

bool JpegDecoder::Begin()
{
    jpeg_decompress_struct& info = m_state->info;
    info.err = jpeg_std_error(&m_state->error.pub);
    m_state->error.pub.error_exit = ErrorExit;
    m_state->error.pub.emit_message = EmitMessage;
    m_state->error.pub.output_message = OutputMessage;
    if (setjmp(m_state->error.jump)) return false;
    jpeg_create_decompress(&info);
    m_state->created = true;
    jpeg_source_mgr& source = m_state->source.pub;
    source.init_source = InitSource;
    source.fill_input_buffer = FillInput;
    source.skip_input_data = SkipInput;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = TermSource;
    source.next_input_byte = nullptr;
    source.bytes_in_buffer = 0;
    info.src = &source;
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
