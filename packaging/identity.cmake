# Who the program is, for its desktop entry, AppStream file, manual page and
# package. Its version is the project's (1.2.0.1: file and product version).
set(KVADRILO_APP_ID "io.github.kvadrilo.Kvadrilo")   # also platform/display.h
set(KVADRILO_PRODUCT_NAME "Квадрило")
set(KVADRILO_INTERNAL_NAME "Квадрило v1.2")
set(KVADRILO_ORIGINAL_FILENAME "Квадрило v1.2.Exe")
set(KVADRILO_TITLE "Игра \"Квадрило\"")
set(KVADRILO_AUTHORS "Команда Квадрило")
set(KVADRILO_CONTACT "kvadrilo@example.org")
set(KVADRILO_HOMEPAGE "https://kvadrilo.example.org/")
set(KVADRILO_RELEASE_DATE "2026-12-31")
