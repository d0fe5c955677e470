# Starts the program with a warehouse file on a fresh profile: the file is put in place and the
# program ends without its window.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/given")
# The oldest warehouse format: records of 48 bytes without a header (code, a short text, the
# price in ten-thousandths, the stock); this is two of them. Every record must read as goods, so
# they are written as the old program wrote them.
execute_process(COMMAND "${PYTHON}" -c "
import struct, sys
def record(code, text, price, stock):
    body = text.encode('ascii')
    return (struct.pack('<IB', code, len(body)) + body.ljust(27, b'\\0')
            + struct.pack('<qh', price * 10000, stock)).ljust(48, b'\\0')
open(sys.argv[1], 'wb').write(record(7, 'goods one', 15000, 3) + record(8, 'goods two', 2500, 12))
" "${WORK}/given/goods.qkdf" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "the test's warehouse file was not written")
endif()
file(READ "${WORK}/given/goods.qkdf" goods HEX)
set(ENV{HOME} "${WORK}/home")
set(ENV{XDG_DATA_HOME} "${WORK}/home/data")
set(ENV{QT_QPA_PLATFORM} "offscreen")
execute_process(COMMAND "${DURVAN}" "${WORK}/given/goods.qkdf" RESULT_VARIABLE rc TIMEOUT 50)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the program ended with ${rc}")
endif()
set(target "${WORK}/home/data/Quarvelton/Durvan/Data.qkdf")
if(NOT EXISTS "${target}")
  message(FATAL_ERROR "no warehouse file at ${target}")
endif()
file(READ "${target}" content HEX)
if(NOT content STREQUAL "${goods}")
  message(FATAL_ERROR "the warehouse file holds \"${content}\"")
endif()
