// Resource identifiers shared by the resource script and the code.
#pragma once

#define IDI_HUESWAY 101
#define IDC_LINK_POINTER 201
