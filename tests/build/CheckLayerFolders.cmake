# cmake -DPELKO_TREE=<folder> -P CheckLayerFolders.cmake
#
# Reads the tree's table of the layers and checks that it names every
# folder, as the configuration of the build does.
cmake_minimum_required(VERSION 3.25)
set(PROJECT_SOURCE_DIR ${PELKO_TREE})
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/PelkoLayers.cmake)
pelko_read_layers()
pelko_check_layer_folders()
