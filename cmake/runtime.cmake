# The run folder of the program: build/<type>/ZARN holds the data folder
# "ZARNFiles" with the pictures drawn by zarn_pictures, and the help file.

# The chart library's imported target links Qt's print support; make that
# target known in this directory so that the build files can be generated.
find_package(Qt6 REQUIRED COMPONENTS PrintSupport)
