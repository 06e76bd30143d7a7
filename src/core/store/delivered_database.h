#pragma once

#include <string>

namespace lanshan::store {

// Creates a new file holding the database as the oldest edition delivered it
// (not yet upgraded). Throws DatabaseError when the file exists or cannot be made.
void CreateDeliveredDatabase(const std::string& path);

} // namespace lanshan::store
