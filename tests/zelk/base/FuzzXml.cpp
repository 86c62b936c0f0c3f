// libFuzzer target: XML loading through the document wrapper, then a walk of
// every node with every reader.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "zelk/base/Xml.h"
#include "zelk/network/Uri.h"

namespace {

// Calls the readers on one node and ignores their results, since only a crash or a sanitizer
// report counts. The output variables are initialised, so a reader that writes nothing leaves a
// defined value.
void ReadAll(const Zelk::XmlIterator& it)
{
    Zelk::NarrowString text;
    Zelk::WideString wide;
    int i = 0;
    int16_t s = 0;
    float f = 0, x = 0, y = 0, z = 0;
    bool b = false;
    Zelk::Uri uri;
    it.ReadText(text);
    it.ReadWideText(wide);
    it.ReadIntText(i);
    it.ReadShortText(s);
    it.ReadFloatText(f);
    it.ReadVectorText(x, y, z);
    it.ReadBoolText(b);
    it.ReadUriText(uri);
    for (pugi::xml_attribute a = it.GetNode().first_attribute(); a; a = a.next_attribute()) {
        unsigned int u = 0;
        uint16_t us = 0;
        it.ReadStringAttribute(a.name(), text);
        it.ReadWideAttribute(a.name(), wide);
        it.ReadIntAttribute(a.name(), i);
        it.ReadUIntAttribute(a.name(), u);
        it.ReadShortAttribute(a.name(), s);
        it.ReadUShortAttribute(a.name(), us);
        it.ReadFloatAttribute(a.name(), f);
        it.ReadBoolAttribute(a.name(), b);
        it.ReadUriAttribute(a.name(), uri);
        it.HasAttribute(a.name(), true);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input still gets a one-byte buffer, and memcpy is skipped because data may then be
    // null. The buffer is handed to CreateFromBuffer and is not freed here on either path.
    char* buffer = new char[size ? size : 1];
    if (size) std::memcpy(buffer, data, size);
    Zelk::SmartPtr<Zelk::Xml> xml = Zelk::Xml::CreateFromBuffer(buffer, size);
    if (!xml) return 0;

    // Depth-first over every node with an explicit stack: nesting depth is
    // the input's choice.
    std::vector<Zelk::XmlIterator> stack;
    stack.push_back(Zelk::XmlIterator::Root(xml.Get()));
    while (!stack.empty()) {
        // Copied before the pop, which destroys the stack's element.
        Zelk::XmlIterator it = stack.back();
        stack.pop_back();
        if (!it.IsValid()) continue;
        ReadAll(it);
        Zelk::XmlIterator next = it;
        next.Next();
        stack.push_back(next);
        // The child goes on last and so comes off first, giving document order. Invalid iterators
        // are pushed too and dropped by the check above, which ends the walk.
        stack.push_back(it.Child());
    }
    return 0;
}
