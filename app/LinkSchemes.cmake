# The link schemes the application answers to, read from the configuration
# file when the build is configured: the partner pages' scheme ([links]
# scheme), the share platforms' callbacks ("wb" and the Sina Weibo key, the
# share service's chat-app identifier, "QQ" and the QQ identifier as 8
# lower-case hexadecimal digits) and the chat app's payment return (its
# identifier).

# The value of section/key in an INI file; comment lines are left out.
function(salesapp_conf_value conf section key out)
  file(STRINGS ${conf} lines REGEX "^[^;#]")
  set(current "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line MATCHES "^\\[(.+)\\]$")
      set(current "${CMAKE_MATCH_1}")
    elseif(current STREQUAL section AND line MATCHES "^${key}[ \t]*=[ \t]*(.+)$")
      set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${conf} sets no ${section}/${key}, which names a link scheme")
endfunction()

function(salesapp_link_schemes conf out)
  salesapp_conf_value(${conf} links scheme partner)
  salesapp_conf_value(${conf} share sina_weibo_app_key weibo)
  salesapp_conf_value(${conf} share chatapp_app_id share_chat_app)
  salesapp_conf_value(${conf} share qq_app_id qq)
  salesapp_conf_value(${conf} chatapp app_id pay_chat_app)
  if(NOT qq MATCHES "^[0-9]+$" OR qq GREATER 4294967295)
    message(FATAL_ERROR "${conf}: share/qq_app_id is not a number of at most 8 hexadecimal digits")
  endif()
  math(EXPR qq_hex "${qq}" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x" "" qq_hex "${qq_hex}")
  string(TOLOWER "${qq_hex}" qq_hex)
  string(LENGTH "${qq_hex}" digits)
  while(digits LESS 8)
    string(PREPEND qq_hex "0")
    math(EXPR digits "${digits} + 1")
  endwhile()
  set(${out} ${partner} wb${weibo} ${share_chat_app} QQ${qq_hex} ${pay_chat_app} PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${conf})
endfunction()
