#pragma once
// Something that reacts when one of the player's collection items changes in
// the registry. It joins the progress manager's observers on construction
// (when asked to) and leaves them on destruction; the manager must outlive it.

namespace Skirmer {
namespace Io {

class ProgressObserver {
public:
    explicit ProgressObserver(bool observe);
    virtual ~ProgressObserver();

    // index is the collection item (0 experience, 1 energy, 2 coins, 3 gems,
    // 4 level), value the key's new value.
    virtual void OnCollectibleChanged(int index, float value) = 0;
};

} // namespace Io
} // namespace Skirmer
