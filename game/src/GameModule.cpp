// The game components register themselves where they are defined; this file keeps the library
// non-empty while the game has none.
namespace waymark::game {}
