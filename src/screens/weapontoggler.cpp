/*
 * Hands the fixed icon count 3 to the IconCycler base.
 */
#include "screens/weapontoggler.h"

namespace rw {

weapontoggler::weapontoggler() : IconCycler(3) {}

}  // namespace rw
