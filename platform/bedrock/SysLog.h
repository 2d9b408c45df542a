// Test seam of the SysLogSave stand-in: what was saved, in order.
#pragma once

#include <string>
#include <vector>

#include "host/Bedrock.h"

KH_BEDROCK_API const std::vector<std::string>& SysLogTexts();
KH_BEDROCK_API void ClearSysLog();
