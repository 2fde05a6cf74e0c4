# SPDX-License-Identifier: MIT
# Values fixed when the program is built: the composition key and the maker's
# addresses. They reach the code through the generated header BuildSettings.h.
set(COMPOSITION_KEY "260307" CACHE STRING "Key text of the enciphered composition column: six ASCII digits")
set(PORTAL_URL "https://zhiyuantang.example.com" CACHE STRING "Portal site root (scheme and host, no trailing slash)")
set(SUPPORT_URL "https://yunfan.example.com" CACHE STRING "Support and upgrade site root")
set(SIBLING_SITE_URL "https://anhe.example.org" CACHE STRING "Sibling site root")
set(CONTACT_EMAIL "support@yunfan.example.com" CACHE STRING "Contact e-mail address shown on the about page")
set(QQ_GROUP_NUMBER "10000001" CACHE STRING "The maker's QQ group number")

if(NOT COMPOSITION_KEY MATCHES "^[0-9][0-9][0-9][0-9][0-9][0-9]$")
  message(FATAL_ERROR "COMPOSITION_KEY must be exactly six ASCII digits, got '${COMPOSITION_KEY}'")
endif()
foreach(setting PORTAL_URL SUPPORT_URL SIBLING_SITE_URL)
  if(NOT ${setting} MATCHES "^https?://[A-Za-z0-9.-]+(:[0-9]+)?$")
    message(FATAL_ERROR "${setting} must be a site root such as https://host.example.com (no path, no trailing slash), got '${${setting}}'")
  endif()
endforeach()
if(NOT CONTACT_EMAIL MATCHES "^[^@ ]+@[^@ ]+$")
  message(FATAL_ERROR "CONTACT_EMAIL must be an e-mail address, got '${CONTACT_EMAIL}'")
endif()
if(NOT QQ_GROUP_NUMBER MATCHES "^[0-9]+$")
  message(FATAL_ERROR "QQ_GROUP_NUMBER must be a decimal number, got '${QQ_GROUP_NUMBER}'")
endif()

# The host texts shown to the user are the site roots without their scheme.
string(REGEX REPLACE "^https?://" "" PORTAL_HOST_TEXT "${PORTAL_URL}")
string(REGEX REPLACE "^https?://" "" SUPPORT_HOST_TEXT "${SUPPORT_URL}")

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${PROJECT_BINARY_DIR}/generated/BuildSettings.h @ONLY)

# The generated header reaches every target that links this one.
add_library(bencao_build_settings INTERFACE)
target_include_directories(bencao_build_settings INTERFACE ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(bencao_build_settings INTERFACE Qt6::Core)
