// The program body: the run time is up; install the hooks, start up, run the category
// bar until Esc, shut down.
#pragma once

namespace daltrove {

void DaltroveMain();

}  // namespace daltrove
