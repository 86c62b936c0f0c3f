// oggwrite: writes an Ogg Vorbis fixture of a fixed test signal.
//   oggwrite OUT CHANNELS RATE FRAMES [LINKS]
// The signal (two tones and a little deterministic noise per channel) is
// encoded with the reference encoder at quality 0.4. With LINKS > 1 the file
// is a chain of that many logical streams, each FRAMES long.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// An Ogg page arrives as two separate buffers, so a short write of either one makes the result
// false and stops the loops in WriteLink.
bool WritePage(FILE* out, const ogg_page& page)
{
    return std::fwrite(page.header, 1, page.header_len, out) == size_t(page.header_len) &&
           std::fwrite(page.body, 1, page.body_len, out) == size_t(page.body_len);
}

// The noise state advances on each call, so the output depends on the call order: frame by frame,
// channels inside. Channel 0 gets 220 Hz, channel 1 gets 440 Hz, both with 1375 Hz on top. The
// peak is at most 0.4 + 0.2 + 0.05 = 0.65, which leaves room below full scale.
float Signal(long frame, int channel, long rate, unsigned& noise)
{
    noise = noise * 1103515245u + 12345u;
    double t = double(frame) / rate;
    double tone = 0.4 * std::sin(2 * M_PI * (220.0 * (channel + 1)) * t) + 0.2 * std::sin(2 * M_PI * 1375.0 * t);
    return static_cast<float>(tone + 0.05 * ((noise >> 16) / 32768.0 - 1.0));
}

bool WriteLink(FILE* out, int channels, long rate, long frames, int serial)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) return false;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    // The three header packets must lead the stream in this order; a decoder cannot start without
    // them.
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // Flushing, unlike pageout, forces out a part-filled page, so the first audio packet begins on
    // a fresh page as Vorbis in Ogg requires.
    bool ok = true;
    while (ok && ogg_stream_flush(&stream, &page)) ok = WritePage(out, page);

    unsigned noise = static_cast<unsigned>(serial) * 7919u;
    long done = 0;
    const long CHUNK = 1024;
    bool ended = false;
    while (ok && !ended) {
        // With 2500 frames n runs 1024, 1024, 452 and then 0.
        long n = frames - done < CHUNK ? frames - done : CHUNK;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) buffer[c][i] = Signal(done + i, c, rate, noise);
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        } else {
            // A count of zero tells the encoder that the input is over, so it releases its last
            // blocks and marks the final packet as end of stream.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ok && ogg_stream_pageout(&stream, &page)) {
                    ok = WritePage(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // Ends the loop even if no page with the end mark came out above.
        if (n == 0 && !ended) {
            while (ok && ogg_stream_flush(&stream, &page)) ok = WritePage(out, page);
            ended = true;
        }
    }
    // The info goes last because the dsp state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || argc > 6) {
        std::fprintf(stderr, "usage: oggwrite OUT CHANNELS RATE FRAMES [LINKS]\n");
        return 2;
    }
    int channels = std::atoi(argv[2]);
    long rate = std::atol(argv[3]);
    long frames = std::atol(argv[4]);
    int links = argc == 6 ? std::atoi(argv[5]) : 1;
    if (channels < 1 || channels > 8 || rate < 1 || frames < 0 || links < 1) return 2;
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) return 1;
    bool ok = true;
    // Links of a chain need distinct serial numbers: 1000, 1001 and so on.
    for (int i = 0; ok && i < links; ++i) ok = WriteLink(out, channels, rate, frames, 1000 + i);
    // Closing comes first in the test so that it happens even after a failed link.
    return std::fclose(out) == 0 && ok ? 0 : 1;
}
