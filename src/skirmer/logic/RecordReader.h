#pragma once
// Reads one item element of a data file into a database keyed by id. The
// element is read into a copy of the record it names (or a new one), and
// the copy replaces the record only when its values are sound: a missing,
// empty or path-like id, a negative price or level refuses that item and
// leaves the database as it was. Data files can arrive by download.
#include <map>

#include "skirmer/logic/DbItem.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {

// The stored record, or null when the element was refused; read tells
// whether the element read cleanly.
template <class Record>
Record* ReadRecord(std::map<Zelk::NarrowString, Record>& records, Zelk::XmlIterator& element, bool& read)
{
    read = false;
    const char* id = element.GetAttribute("id");
    if (!id || !DbItem::IsSafeId(id)) return nullptr;
    auto found = records.find(id);
    Record work = found != records.end() ? found->second : Record();
    read = work.LoadFromXml(element);
    if (!work.IsValid()) {
        read = false;
        return nullptr;
    }
    Record& stored = records[id];
    stored = work;
    return &stored;
}

} // namespace Logic
} // namespace Skirmer
