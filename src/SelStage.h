// The teleporter screen.
#pragma once

void ClearPermitStage();
