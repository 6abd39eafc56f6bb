// Principal variation search below the root.
#pragma once

int searchNode(int alpha, int beta, int depth, bool nullAllowed, bool followPv);
