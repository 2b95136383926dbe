// Loading of everything that does not change from stage to stage.
#pragma once

bool LoadGenericData();
