// The read-only "/machine" branch: keys whose values are computed from the
// live display and GL capabilities every time they are read.
#include "zelk/base/Registry.h"
#include "zelk/graphics/batcher/OpenGL.h"
#include "zelk/base/MachineKeys.h"

namespace Zelk {

namespace {

// Signed numbers travel in the unsigned word member; the cast keeps the bit pattern, so -1 is
// stored as 0xFFFFFFFF and casting back gives the sign again.
RegistryKey::Data IntData(int32_t value)
{
    RegistryKey::Data data;
    data.word = static_cast<uint32_t>(value);
    return data;
}

// Text goes into the text member and leaves word unset here, so a reader has to take the member
// that matches the key's type.
RegistryKey::Data TextData(const char* text)
{
    RegistryKey::Data data;
    data.text = text;
    return data;
}

// The source function is a template argument, so each one yields its own key class and no function
// pointer is stored. GetData calls it anew on each read, so two reads can differ if the display
// changed in between.
template <int32_t (*Compute)()>
class ComputedInt : public RegistryKeyProtectedInt {
public:
    Data GetData() const override { return IntData(Compute()); }
};

// A bool shares the word member with integers, as exactly 1 or 0.
template <bool (*Compute)()>
class ComputedBool : public RegistryKeyProtectedBool {
public:
    Data GetData() const override { return IntData(Compute() ? 1 : 0); }
};

template <const char* (*Compute)()>
class ComputedString : public RegistryKeyProtectedString {
public:
    Data GetData() const override { return TextData(Compute()); }
};

int32_t OrientationDegrees()
{
    // The display value is a bit mask, one bit per quarter turn: bit value 4 gives 180 degrees.
    // The start-up mask 15 matches no single case, so it reads the same as upright, 0.
    switch (MachineDisplayOrientation()) {
    case 1: return 0;
    case 2: return 90;
    case 4: return 180;
    case 8: return 270;
    default: return 0; // several bits (the start-up mask) or none
    }
}
int32_t ResolutionX() { return MachineDisplayWidth(); }
int32_t ResolutionY() { return MachineDisplayHeight(); }
const char* Platform() { return "doruvori"; }
// The capability getters keep no copy of their own; each asks OpenGL::GetCaps again when its key
// is read.
bool GlFbo() { return OpenGL::GetCaps().fbo; }
bool GlGlsl() { return OpenGL::GetCaps().glsl; }
bool GlVbo() { return OpenGL::GetCaps().vbo; }
bool GlPvr() { return OpenGL::GetCaps().pvrtc; }
bool GlDxtc() { return OpenGL::GetCaps().dxtc; }
bool GlEtc() { return OpenGL::GetCaps().etc1; }
int32_t GlTextureSize() { return OpenGL::GetCaps().maxTextureSize; }
int32_t GlTextureUnits() { return OpenGL::GetCaps().textureUnits; }
const char* GlVendor() { return OpenGL::GetVendor().c_str(); }
const char* GlRenderer() { return OpenGL::GetRenderer().c_str(); }
const char* GlVersion() { return OpenGL::GetVersion().c_str(); }

} // namespace

void BuildMachineKeys(Registry& registry)
{
    // Installing only creates the key objects; the functions named here run from GetData, not from
    // this list.
    registry.InstallKey("/machine/resolution/x", new ComputedInt<ResolutionX>());
    registry.InstallKey("/machine/resolution/y", new ComputedInt<ResolutionY>());
    registry.InstallKey("/machine/orientation", new ComputedInt<OrientationDegrees>());
    registry.InstallKey("/machine/platform", new ComputedString<Platform>());
    registry.InstallKey("/machine/gl/fbo", new ComputedBool<GlFbo>());
    registry.InstallKey("/machine/gl/glsl", new ComputedBool<GlGlsl>());
    registry.InstallKey("/machine/gl/vbo", new ComputedBool<GlVbo>());
    // Some key names differ from the capability behind them: "pvr" reads pvrtc, "etc" reads etc1
    // and "tmu" reads textureUnits.
    registry.InstallKey("/machine/gl/pvr", new ComputedBool<GlPvr>());
    registry.InstallKey("/machine/gl/dxtc", new ComputedBool<GlDxtc>());
    registry.InstallKey("/machine/gl/etc", new ComputedBool<GlEtc>());
    registry.InstallKey("/machine/gl/texsize", new ComputedInt<GlTextureSize>());
    registry.InstallKey("/machine/gl/tmu", new ComputedInt<GlTextureUnits>());
    registry.InstallKey("/machine/gl/vendor", new ComputedString<GlVendor>());
    registry.InstallKey("/machine/gl/renderer", new ComputedString<GlRenderer>());
    registry.InstallKey("/machine/gl/version", new ComputedString<GlVersion>());
}

} // namespace Zelk
