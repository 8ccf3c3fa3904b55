# Who the program is, for its desktop entry, AppStream file, manual pages,
# --version and the name its windows give the desktop
# (platform/process/identity.h.in); debian/ says the same in its own files.
# Its version is the project's (1.2.0.1: file and product version), which
# the version text writes as 1.02.0001.
set(KVADRILO_APP_ID "io.github.kvadrilo.Kvadrilo")
set(KVADRILO_VERSION_TEXT "1.02.0001")
set(KVADRILO_PRODUCT_NAME "Квадрило")
set(KVADRILO_INTERNAL_NAME "Квадрило v1.2")
set(KVADRILO_ORIGINAL_FILENAME "Квадрило v1.2.Exe")
set(KVADRILO_TITLE "Игра \"Квадрило\"")
set(KVADRILO_AUTHORS "Команда Квадрило")
set(KVADRILO_RELEASE_DATE "2026-12-31")
