// The escape menu.
#pragma once

int Call_Escape();
