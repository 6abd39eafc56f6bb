/*
 * Defines the one shared options record, starting from its in-class defaults.
 */
#include "search/tablebase/tb_options.h"

TbOptions tbOptions;
