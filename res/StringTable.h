// The program's string table: request templates and the texts that the user
// is shown, looked up by id.
#pragma once

namespace res {

// The text with that id, or nullptr when the table holds none.
const char* FindString(unsigned id);

} // namespace res
