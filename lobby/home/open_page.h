#pragma once

// Page opening by name moved to the page manager's folder; this keeps older includes building.
#include "framework/ui/open_page.h"
