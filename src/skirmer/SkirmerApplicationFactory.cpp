// The game's application factory. Until the game's application exists the
// program starts and ends at once.
namespace Skirmer {
int ApplicationPlaceholder() { return 0; }
} // namespace Skirmer
