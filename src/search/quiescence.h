/*
 * The capture search that searchNode hands over to at its horizon.
 */
#pragma once

int quiescence(int alpha, int beta, bool followPv);
