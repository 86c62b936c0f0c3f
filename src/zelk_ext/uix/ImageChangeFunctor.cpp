#include "zelk_ext/uix/ImageChangeFunctor.h"

#include "zelk_ext/uix/UIXImageButton.h"

namespace ZelkExt {

void ImageChangeFunctor::operator()(UIComponent* sender, int, int, const UIPoint*)
{
    // A functor may be registered on any widget; only buttons have a picture.
    UIXImageButton* button = dynamic_cast<UIXImageButton*>(sender);
    if (button) button->SetImage(m_image);
}

} // namespace ZelkExt
