#pragma once

#include "vantrelo/model.h"

namespace vantrelo {}  // namespace vantrelo
