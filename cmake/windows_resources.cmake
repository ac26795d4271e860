# What Windows shows of the program: version details, icon and manifest,
# compiled by windres into the executable.
enable_language(RC)
set(ORBALIX_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/orbalix-sports.ico)
set(ORBALIX_MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/orbalix-sports.manifest)
configure_file(packaging/windows/orbalix-sports.rc.in orbalix-sports.rc @ONLY)
set_source_files_properties(${PROJECT_BINARY_DIR}/orbalix-sports.rc PROPERTIES
  OBJECT_DEPENDS "${ORBALIX_ICON};${ORBALIX_MANIFEST}")
target_sources(orbalix-sports PRIVATE ${PROJECT_BINARY_DIR}/orbalix-sports.rc)
