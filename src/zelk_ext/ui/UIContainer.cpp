/*
 * Spreads calls made on one widget over a tree of them. Enabling, touches and relative layout run
 * the UIComponent version for the container itself, then make the same call on each non-null entry
 * of m_children. Size and position changes go down as OnParentChanged through NotifyChildren,
 * while OnChildChanged sends a change up. The list holds raw owning pointers, filled by AddChild
 * and emptied by RemoveAllChildren or the destructor.
 */
#include "zelk_ext/ui/UIContainer.h"

#include <cstddef>

namespace ZelkExt {

// The loops below index the list afresh on every step: a callback fired
// during a touch may add or remove children.

UIContainer::UIContainer() : m_reverseRender(0) {}

UIContainer::UIContainer(const UIPoint& position) : UIComponent(position), m_reverseRender(0) {}

UIContainer::UIContainer(const UIPoint& position, const UISize& size)
    : UIComponent(position, size), m_reverseRender(0)
{
}

UIContainer::~UIContainer()
{
    for (UIComponent* child : m_children) delete child;
    m_children.clear();
}

void UIContainer::Render(Zelk::Surface* target)
{
    if (!m_visible) return;
    std::size_t count = m_children.size();
    for (std::size_t i = 0; i < count; ++i) {
        // With three children the reversed order visits 2, 1, 0. The count is read once before the
        // loop, so a child's Render must not shrink the list.
        UIComponent* child = m_children[m_reverseRender ? count - 1 - i : i];
        if (child && child->m_visible) child->Render(target);
    }
}

void UIContainer::Update(float dt)
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]) m_children[i]->Update(dt);
}

void UIContainer::SetEnabled(bool enabled)
{
    UIComponent::SetEnabled(enabled);
    // Overwrites the children's own flags: a child disabled on its own is enabled again when the
    // container is.
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]) m_children[i]->SetEnabled(enabled);
}

void UIContainer::SetSize(const UISize& size)
{
    UIComponent::SetSize(size);
    NotifyChildren(CHANGE_SIZE);
}

void UIContainer::SetPosition(const UIPoint& position)
{
    UIComponent::SetPosition(position);
    NotifyChildren(CHANGE_POSITION);
}

void UIContainer::OnTouchMove(const UIPoint* position, int touchId)
{
    UIComponent::OnTouchMove(position, touchId);
    // The size is read again on each step, so a child appended by a callback gets this touch too,
    // and a removal cannot leave the index past the end.
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]) m_children[i]->OnTouchMove(position, touchId);
}

void UIContainer::OnTouchDown(const UIPoint* position, int touchId)
{
    UIComponent::OnTouchDown(position, touchId);
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]) m_children[i]->OnTouchDown(position, touchId);
}

void UIContainer::OnTouchUp(const UIPoint* position, int touchId)
{
    // The whole handing to the children is one release.
    ReleaseScope release(touchId);
    UIComponent::OnTouchUp(position, touchId);
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]) m_children[i]->OnTouchUp(position, touchId);
}

void UIContainer::Layout()
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]) m_children[i]->Layout();
}

void UIContainer::ApplyRelativeLayout(UIComponent* parent)
{
    UIComponent::ApplyRelativeLayout(parent);
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]) m_children[i]->ApplyRelativeLayout(this);
}

void UIContainer::OnParentChanged(int change, UIContainer* parent)
{
    UIComponent::OnParentChanged(change, parent);
    // The container puts itself in as the parent, so a grandchild hears from its direct parent,
    // not from the widget that changed first.
    NotifyChildren(change);
}

void UIContainer::AddChild(UIComponent* child)
{
    // The child must not be null. It joins the list before Layout runs, because Layout only
    // reaches children already in the list.
    child->SetParent(this);
    child->ApplyRelativeLayout(this);
    m_children.push_back(child);
    Layout();
}

void UIContainer::RemoveAllChildren(bool destroy)
{
    // Detach the list first so a child's destructor never sees it.
    std::vector<UIComponent*> children;
    children.swap(m_children);
    for (UIComponent* child : children) {
        if (!child) continue;
        if (destroy) delete child;
        else child->SetParent(nullptr);
    }
    Layout();
}

void UIContainer::NotifyChildren(int change)
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]) m_children[i]->OnParentChanged(change, this);
}

void UIContainer::OnChildChanged(int change, UIComponent*) { NotifyParent(change); }

int32_t UIContainer::AlignmentOffset(int alignment, int32_t parentExtent, int32_t childExtent)
{
    if (alignment == ALIGN_END) return parentExtent - childExtent;
    // A parent of 100 and a child of 31 give 50 - 15.5 = 34.5, cut to 34. A child larger than its
    // parent gets a negative offset.
    if (alignment == ALIGN_CENTER)
        return static_cast<int32_t>(static_cast<float>(parentExtent) * 0.5f + static_cast<float>(childExtent) * -0.5f);
    return 0;
}

} // namespace ZelkExt
