/*
 * Hands the fixed icon count 4 to the IconCycler base.
 */
#include "screens/weapontoggler1.h"

namespace rw {

weapontoggler1::weapontoggler1() : IconCycler(4) {}

}  // namespace rw
