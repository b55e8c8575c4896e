/*
 * Encodes one mono clip to an Ogg Vorbis file in a single pass. Samples go to libvorbis in chunks
 * and come back as compressed packets, which libogg gathers into pages for the file. The headers
 * must go out before the samples, and writing the samples ends the stream, so one encoder serves
 * one file. Write errors stay set in the output stream and show in the final result.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace sounds {

namespace {

// The encoder's state, released in the order libvorbis asks for, whatever path leaves.
class VorbisEncoder {
  public:
    explicit VorbisEncoder(float quality) {
        vorbis_info_init(&m_info);
        // When setup fails, the analysis, block and stream states are never initialised, and
        // m_ready keeps the destructor from clearing them.
        m_ready = vorbis_encode_init_vbr(&m_info, 1, kRate, quality) == 0;
        vorbis_comment_init(&m_comment);
        vorbis_comment_add_tag(&m_comment, "ENCODER", "toad-sounds");
        if (m_ready) {
            vorbis_analysis_init(&m_dsp, &m_info);
            vorbis_block_init(&m_dsp, &m_block);
            // A fixed serial keeps the tool's output the same from run to run.
            ogg_stream_init(&m_stream, 0x70ad);
        }
    }
    ~VorbisEncoder() {
        if (m_ready) {
            ogg_stream_clear(&m_stream);
            vorbis_block_clear(&m_block);
            vorbis_dsp_clear(&m_dsp);
        }
        vorbis_comment_clear(&m_comment);
        vorbis_info_clear(&m_info);
    }
    // The libvorbis states hold pointers to one another, so a copy would point into the first
    // object and free the same memory twice.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    bool ready() const { return m_ready; }

    void writeHeaders(std::ofstream& out) {
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&m_dsp, &m_comment, &header, &comments, &codebooks);
        ogg_stream_packetin(&m_stream, &header);
        ogg_stream_packetin(&m_stream, &comments);
        ogg_stream_packetin(&m_stream, &codebooks);
        ogg_page page;
        // Flushing forces out even a part-filled page, so that the audio starts on a fresh page,
        // as Vorbis in Ogg requires.
        while (ogg_stream_flush(&m_stream, &page) != 0) {
            writePage(out, page);
        }
    }

    void writeSamples(std::ofstream& out, const Samples& samples) {
        constexpr std::size_t kChunk = 4096;
        for (std::size_t at = 0; at < samples.size(); at += kChunk) {
            const std::size_t count = std::min(kChunk, samples.size() - at);
            float** buffer = vorbis_analysis_buffer(&m_dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i) {
                buffer[0][i] = static_cast<float>(std::clamp(samples[at + i], -1.0, 1.0));
            }
            vorbis_analysis_wrote(&m_dsp, static_cast<int>(count));
            drain(out);
        }
        // A count of zero marks the end of the stream; the drain after it collects the remaining
        // blocks and the last page.
        vorbis_analysis_wrote(&m_dsp, 0);
        drain(out);
    }

  private:
    static void writePage(std::ofstream& out, const ogg_page& page) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }

    void drain(std::ofstream& out) {
        // A chunk may complete several blocks or none; what is left over waits in m_dsp for the
        // next one.
        while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
            vorbis_analysis(&m_block, nullptr);
            vorbis_bitrate_addblock(&m_block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&m_dsp, &packet) != 0) {
                ogg_stream_packetin(&m_stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&m_stream, &page) != 0) {
                    writePage(out, page);
                }
            }
        }
    }

    bool m_ready = false;
    vorbis_info m_info{};
    vorbis_comment m_comment{};
    vorbis_dsp_state m_dsp{};
    vorbis_block m_block{};
    ogg_stream_state m_stream{};
};

} // namespace

bool writeOgg(const std::filesystem::path& path, const Samples& samples, float quality) {
    VorbisEncoder encoder(quality);
    if (!encoder.ready()) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    encoder.writeHeaders(out);
    encoder.writeSamples(out, samples);
    // Closing pushes out buffered bytes, so a late write error is caught too. A file that never
    // opened also gives false.
    out.close();
    return static_cast<bool>(out);
}

} // namespace sounds
