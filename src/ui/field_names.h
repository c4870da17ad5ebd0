// The screens show a field's name by the field's own rule (field/field_names.h).
#pragma once

#include "field/field_names.h"
