#include "sheet/widgets/PasswordDialog.h"
