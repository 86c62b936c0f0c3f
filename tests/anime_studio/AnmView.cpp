// anmview: renders an animation headless into a PNG sequence, to look at.
//
//   anmview <out-dir> [file.anm] [--frames N]
//
// Without a file it renders the asymmetric rig. Images come from the rig's
// art (torso.png, arm.png, leg.png, hand_open.png, hand_fist.png,
// tail_down.png, glow.png); other names draw nothing. Frames are written as
// <out-dir>/frame_NNN.png, 256 x 256, the animation's origin in the middle.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AnmDescription.h"
#include "AnmSamples.h"
#include "AnmWriter.h"
#include "RigRenderer.h"
#include "support/TestSupport.h"

int main(int argc, char** argv)
{
    std::string outDir, file;
    uint32_t frames = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = static_cast<uint32_t>(atoi(argv[++i]));
        else if (outDir.empty()) outDir = argv[i];
        else file = argv[i];
    }
    if (outDir.empty()) {
        fprintf(stderr, "usage: anmview <out-dir> [file.anm] [--frames N]\n");
        return 2;
    }
    outDir = std::filesystem::absolute(outDir).string();
    std::vector<uint8_t> anm;
    if (!file.empty()) {
        anm = TestSupport::ReadFileBytes(std::filesystem::absolute(file).string());
    } else {
        AnmWrite::Animation rig;
        std::string error;
        if (!AnmWrite::ParseDescription(AnmWrite::AsymmetricRig(), rig, error) || !AnmWrite::Write(rig, anm, error)) {
            fprintf(stderr, "anmview: %s\n", error.c_str());
            return 1;
        }
    }
    std::filesystem::create_directories(outDir);

    TestSupport::ScopedTempDir work;
    RigRender::RigRenderer renderer(256, 256);
    if (!renderer.Error().empty()) {
        fprintf(stderr, "anmview: %s\n", renderer.Error().c_str());
        return 1;
    }
    if (!renderer.Load(anm)) {
        fprintf(stderr, "anmview: the animation does not load\n");
        return 1;
    }
    const uint32_t last = frames ? frames : renderer.GetAnimation()->GetContainer()->GetFrameCount();
    for (uint32_t frame = 1; frame <= last; ++frame) {
        char name[32];
        snprintf(name, sizeof name, "/frame_%03u.png", frame);
        if (!RigRender::WritePng(outDir + name, renderer.Render(frame))) {
            fprintf(stderr, "anmview: cannot write %s%s\n", outDir.c_str(), name);
            return 1;
        }
    }
    printf("anmview: %u frames in %s\n", last, outDir.c_str());
    return 0;
}
