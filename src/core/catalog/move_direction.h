#pragma once
// Which neighbour an ordered row swaps places with: categories and
// subscription categories move the same way.

namespace lanshan::catalog {

enum class MoveDirection { Up, Down };

} // namespace lanshan::catalog
