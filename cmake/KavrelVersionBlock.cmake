# The program's version block, set once here: the generated header, the Windows version
# resource and the About window's credits all read these values.
# The project's third number is the version block's revision, which stands in the fourth
# part (the third is always 0); the version strings are major and two-digit minor, "1.03".
set(KAVREL_VERSION_REVISION ${PROJECT_VERSION_PATCH})
set(KAVREL_VERSION_NUMERIC
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,${KAVREL_VERSION_REVISION}")
if(PROJECT_VERSION_MINOR LESS 10)
    set(KAVREL_VERSION_STRING "${PROJECT_VERSION_MAJOR}.0${PROJECT_VERSION_MINOR}")
else()
    set(KAVREL_VERSION_STRING "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
endif()
set(KAVREL_FILE_DESCRIPTION "Kavrel for Windows")
set(KAVREL_INTERNAL_NAME "kavrelapp")
set(KAVREL_ORIGINAL_FILENAME "kavrelapp.exe")
set(KAVREL_PRODUCT_NAME "kavrelapp.exe")
set(KAVREL_COMMENTS "Thank you for using our product!")
# The maker: a name of our own; its addresses live under a reserved example domain.
set(KAVREL_COMPANY_NAME "Kavrel Works")
set(KAVREL_LEGAL_COPYRIGHT "© 2026 Kavrel Works")
set(KAVREL_LEGAL_TRADEMARKS "Kavrel is a trademark of Kavrel Works.")
set(KAVREL_PRODUCT_PAGE "https://kavrel.kavrelworks.example/")
set(KAVREL_WEBSITE "https://www.kavrelworks.example/")
set(KAVREL_SUPPORT_MAIL "support@kavrelworks.example")
