/*
 * Returns a reference, so draws advance the runtime's one shared generator.
 */
#include "core/CommonTools.h"

#include "engine/Runtime.h"

eng::Random& CommonTools::CurrentRandom() { return eng::Runtime::Current().random; }
