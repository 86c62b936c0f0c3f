#include "zelk/graphics/surface/Surface.h"

#include "zelk/graphics/pixeldata/PixelDataGL.h"

namespace Zelk {

Surface::Surface()
    : m_flags(0), m_clipRect{ 0, 0, 0, 0 }, m_alpha(255), m_drawOffset{ 0, 0 },
      m_sourceOrigin{ 0, 0 }, m_width(0), m_height(0), m_pieceCount(0), m_pieces(nullptr),
      m_seamOrientation(0)
{
}

Surface::Surface(PixelData* pixelData) : Surface()
{
    if (!pixelData) return;
    if (pixelData->m_kind == PIXELDATA_MEMORY) {
        SmartPtr<PixelData> keep(pixelData);
        m_pixelData = new PixelDataGL(pixelData);
    } else if (pixelData->m_kind == PIXELDATA_GL || pixelData->m_kind == PIXELDATA_COMPOSITE) {
        m_pixelData = pixelData;
    } else {
        return;
    }
    m_width = m_pixelData->m_width;
    m_height = m_pixelData->m_height;
    m_clipRect = Rect{ 0, 0, m_width, m_height };
}

Surface::~Surface()
{
    delete[] m_pieces;
}

bool Surface::Update(float seconds)
{
    (void)seconds;
    return true;
}

void Surface::SetPieceCount(int count)
{
    delete[] m_pieces;
    m_pieces = nullptr;
    m_pieceCount = 0;
    if (count <= 0) return;
    m_pieces = new Piece[count];
    m_pieceCount = count;
}

void Surface::SetPiece(int index, const Piece& piece)
{
    if (index < 0 || index >= m_pieceCount) return;
    m_pieces[index] = piece;
}

} // namespace Zelk
